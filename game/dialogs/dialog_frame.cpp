// What the three dialogs share: the frame, the saved_ area, the button
// tracking, the pacing, the tone and the clock hold and credit.
#include <algorithm>

#include "game/display/colours.h"
#include "game/play/game.h"
#include "game/window/layout.h"

namespace veska {

// The bar's colour and the icon tell whether the game window is active; the close button is
// picture 0 both ways. OpenDialogCommon passes false and CloseDialogCommon true.
void Game::DrawMainTitleBar(bool active) {
  const Rect bar = layout::TitleBar(geometry_.BoardLeft(), geometry_.BoardTop(), geometry_.BoardRight());
  const Point text = layout::TitleText(geometry_.BoardLeft(), geometry_.BoardTop());
  const Point close = layout::CloseButton(geometry_.BoardTop(), geometry_.BoardRight());
  const Point icon = layout::Icon(geometry_.BoardLeft(), geometry_.BoardTop());
  screen.FillBox(bar.x1, bar.y1, bar.x2, bar.y2, active ? kDarkBlue : kGrey);
  Text("Quarvelintos", kWhite, text.x, text.y);
  screen.PutImage(close.x, close.y, pictures.ClosePictures, 0, PutMode::Copy);
  screen.PutImage(icon.x, icon.y, pictures.IconPictures, active ? 0 : 1, PutMode::Copy);
}

// The title bar takes 18 rows, the white strip under it 4, and the body starts at row 22: with T =
// 100 that is 100 to 117, 118 to 121 and 122. The body is filled out to R and B first, because the
// dark strips are then laid over its last three columns and rows.
void Game::DrawDialogFrame(int body, const std::string& title, int titleX, bool closeButton) {
  const int L = dialogLeft, T = dialogTop, R = dialogRight, B = dialogBottom;
  screen.FillBox(L + 3, T + 22, R, B, body);
  screen.FillBox(L, T, R, T + 17, kDarkBlue);
  screen.FillBox(L, T + 18, R - 3, T + 21, kWhite);
  screen.FillBox(L, T + 22, L + 2, B - 3, kWhite);
  screen.FillBox(R - 2, T + 18, R, B, kDarkGrey);
  screen.FillBox(L, B - 2, R - 3, B, kDarkGrey);
  if (closeButton) screen.PutImage(R - 16, T + 2, pictures.ClosePictures, 0, PutMode::Copy);
  Text(title, kWhite, L + titleX, T + 5);
}

// The grey box runs one pixel outside the fill. The black lines come after it, since they cover
// its right and bottom sides.
void Game::DrawSunkenField(int a, int b, int c, int d, int fill) {
  screen.FillBox(a, b, c, d, fill);
  screen.DrawBox(a - 1, b - 1, c + 1, d + 1, kGrey, kSolid);
  screen.DrawLine(c + 1, b, c + 1, d + 1, kBlack, kSolid);
  screen.DrawLine(a, d + 1, c + 1, d + 1, kBlack, kSolid);
}

// Redraws only when the look has to change, which buttonShownPressed remembers from tick to tick.
// A button that no press has armed stays as it is under the pointer.
void Game::ButtonHover(bool inside, void (Game::*draw)(bool)) {
  if (buttonArmed != 1) return;
  if (inside && !buttonShownPressed) {
    buttonShownPressed = true;
    input.MouseHide();
    (this->*draw)(true);
    input.MouseShow();
  } else if (!inside && buttonShownPressed) {
    buttonShownPressed = false;
    input.MouseHide();
    (this->*draw)(false);
    input.MouseShow();
  }
}

void Game::ButtonPress(void (Game::*draw)(bool)) {
  buttonArmed = true;
  buttonShownPressed = true;
  input.MouseHide();
  (this->*draw)(true);
  input.MouseShow();
}

// True only when a press that armed the button is released on it. A release elsewhere disarms it,
// so dragging off and letting go cancels the click. After true the button is still armed;
// CloseDialogCommon clears that.
bool Game::ButtonReleaseStep(bool (Game::*inside)(int, int) const) {
  if (!input.MouseReleaseCount(platform::kLeft)) return false;
  if ((this->*inside)(input.mouseX, input.mouseY) && buttonArmed) return true;
  buttonArmed = false;
  return false;
}

// The bounds are strict: with dialogRight = 200 and dialogTop = 50 the hits are x 184 to 198 and y
// 52 to 66, starting at the corner where DrawDialogClose puts the picture.
bool Game::InDialogClose(int x, int y) const {
  return dialogRight - 17 < x && x < dialogRight - 1 && dialogTop + 1 < y && y < dialogTop + 17;
}

void Game::DrawDialogClose(bool pressed) {
  screen.PutImage(dialogRight - 16, dialogTop + 2, pictures.ClosePictures, pressed ? 1 : 0, PutMode::Copy);
}

void Game::WaitNextTick() {
  // Every spin ends a pass for the machine: the input of the tick comes in
  // while the loop waits, and its next pass sees all of it.
  while (true) {
    const float now = machine.TimeOfDay();
    // Unequal, not greater: the fall back to 0 at midnight has to count as a tick too.
    if (now != lastTick) {
      lastTick = now;
      return;
    }
    if (machine.QuitRequested()) {
      // The typed name or the chosen settings must be taken over before the save, or they would
      // not be in it.
      KeepWhatTheDialogHolds();
      SaveSettingsAndExit();
    }
    machine.Idle();
  }
}

void Game::KeepWhatTheDialogHolds() {
  if (dialog == OpenDialog::NewRecord) AcceptName();
  if (dialog == OpenDialog::Settings && settingsChanged) ApplySettings();
  dialog = OpenDialog::None;
}

void Game::Beep(double ticks) { machine.Tone(1000, ticks); }

// dialogOpenTime is set only when the clock is held, and CloseDialogCommon reads it only when
// crediting, so a dialog has to pass the same flag to both.
void Game::OpenDialogCommon(int left, int top, int right, int bottom, bool holdsClock) {
  if (holdsClock) {
    dialogOpenTime = machine.TimeOfDay();
    timer_.Hold();
  }
  dialogLeft = left;
  dialogTop = top;
  dialogRight = right;
  dialogBottom = bottom;
  input.MouseHide();
  DrawMainTitleBar(false);
  // Saved after the title bar was greyed, so any part of the bar under the dialog is saved grey;
  // the close therefore draws the bar again after putting the image back.
  screen.SaveRect(dialogLeft, dialogTop, dialogRight, dialogBottom, pictures.DialogImage, 0);
}

void Game::CloseDialogCommon(bool creditsClock) {
  buttonArmed = false;
  buttonShownPressed = false;
  input.MouseHide();
  screen.PutImage(dialogLeft, dialogTop, pictures.DialogImage, 0, PutMode::Copy);
  DrawMainTitleBar(true);
  if (creditsClock && timer_.Running()) {
    timer_.Resume();
    double open = static_cast<double>(machine.TimeOfDay()) - static_cast<double>(dialogOpenTime);
    // Past midnight the time of day starts again from 0: count the day.
    if (open < 0) open += 86400.0;
    // One second is left for TimerTick to count: 12.4 seconds open add 11 here. Opened at 86390
    // and closed at 5, the difference of -86385 becomes 15, and 14 are added.
    timer_.Add(RoundHalfEven(open - 1));
    TimerTick();
  }
  if (!creditsClock) input.MouseShow();
  dialog = OpenDialog::None;
}

}  // namespace veska
