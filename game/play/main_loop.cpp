// The main loop: hover, drag, the face and close buttons, and dispatching
// presses and releases.
#include "game/display/colours.h"
#include "game/play/game.h"
#include "game/play/layout.h"

namespace veska {

int Game::MenuItemAtPointer() const {
  for (int item = 1; item <= layout::kMenuItems; ++item) {
    if (layout::MenuItem(item, boardLeft, boardTop).hit.Contains(input.mouseX, input.mouseY)) return item;
  }
  return 0;
}

bool Game::InFace() const { return layout::FaceHit(faceX, faceY).Contains(input.mouseX, input.mouseY); }

bool Game::InTitleBar() const {
  return layout::TitleBarHit(boardLeft, boardTop, boardRight).Contains(input.mouseX, input.mouseY);
}

bool Game::InCloseButton() const {
  return layout::CloseButtonHit(boardTop, boardRight).Contains(input.mouseX, input.mouseY);
}

void Game::PutOutline(int x, int y) {
  screen.PutImage(x, y, pictures.DragBarV, 0, PutMode::Xor);
  screen.PutImage(x + 3, y, pictures.DragBarH, 0, PutMode::Xor);
  screen.PutImage(x + 3, y + windowHeight - 2, pictures.DragBarH, 0, PutMode::Xor);
  screen.PutImage(x + windowWidth - 2, y, pictures.DragBarV, 0, PutMode::Xor);
}

void Game::DrawMenuItem(int item, bool highlighted) {
  const layout::MenuItemLayout it = layout::MenuItem(item, boardLeft, boardTop);
  screen.FillBox(it.box.x1, it.box.y1, it.box.x2, it.box.y2, highlighted ? kDarkRed : kLightGrey);
  Text(it.label, highlighted ? kGoldenYellow : kBlack, it.text.x, it.text.y);
}

void Game::ShowCloseButton() {
  input.MouseHide();
  const Point at = layout::CloseButton(boardTop, boardRight);
  screen.PutImage(at.x, at.y, pictures.ClosePictures, static_cast<size_t>(buttonShownPressed), PutMode::Copy);
  input.MouseShow();
}

void Game::MainLoopPass() {
  // A key pressed during play is read and dropped; the pointer is shown
  // again, whatever an earlier drawing left hidden.
  input.ReadKey();
  input.MouseShow();

  // The drag outline follows the pointer as the previous pass left it,
  // kept inside the screen at the right and the bottom.
  dragX = input.mouseX;
  dragY = input.mouseY;
  if (dragX + windowWidth > 639) dragX = 639 - windowWidth;
  if (dragY + windowHeight > 479) dragY = 479 - windowHeight;
  if ((dragX != outlineX || dragY != outlineY) && dragging == 1) {
    input.MouseHide();
    PutOutline(dragX, dragY);
    PutOutline(outlineX, outlineY);
    outlineX = dragX;
    outlineY = dragY;
    input.MouseShow();
  }

  // The menu item under the pointer is highlighted, but not while the left
  // button alone is held.
  input.MouseRead();
  menuHover = MenuItemAtPointer();
  if (menuHover != menuHoverShown && input.mouseButtons != 1) {
    input.MouseHide();
    if (menuHoverShown > 0) DrawMenuItem(menuHoverShown, false);
    menuHoverShown = menuHover;
    if (menuHover > 0) DrawMenuItem(menuHover, true);
    input.MouseShow();
  }

  // A held left button presses the cell under the pointer.
  if (gameState == GamePressing && input.mouseButtons == 1) TrackPressedCell();

  // The close button's look follows the pointer while armed.
  if (buttonArmed == 1) {
    const bool inside = InCloseButton();
    if (inside && buttonShownPressed == 0) {
      buttonShownPressed = 1;
      ShowCloseButton();
    } else if (!inside && buttonShownPressed == 1) {
      buttonShownPressed = 0;
      ShowCloseButton();
    }
  }

  // A won game whose time beats the level's best asks for a name.
  CheckRecord();

  // Presses of either button: the menu, the face, the title bar, the close
  // button, flags and the pressed cell on the board. One press can act on
  // one area only, as the areas do not overlap.
  const bool left = input.MousePressCount(platform::kLeft);
  const bool right = input.MousePressCount(platform::kRight);
  if (left || right) {
    if (menuHover == 1 && MenuItemAtPointer() == 1) {
      input.MouseHide();
      NewGame();
      return;
    }
    if (menuHover == 2 && MenuItemAtPointer() == 2) {
      if (SettingsCommand()) return;
    }
    if (menuHover == 3 && MenuItemAtPointer() == 3) BestTimesCommand();
    if (InFace() && input.mouseButtons == 1) faceArmed = 1;
    if (InTitleBar() && input.mouseButtons == 1 && dragging == 0) {
      dragging = 1;
      input.MouseHide();
      PutOutline(dragX, dragY);
      input.MouseShow();
      outlineX = dragX;
      outlineY = dragY;
    }
    if (InCloseButton() && input.mouseButtons == 1) {
      buttonArmed = 1;
      buttonShownPressed = 1;
      ShowCloseButton();
    }
    const bool playable = gameState == GameIdle || gameState == GamePressing;
    if (PointerInBoard() && playable && input.mouseButtons == 2) ToggleFlag();
    if (PointerInBoard() && playable && input.mouseButtons == 1) StartPress();
  }

  // The left release: ends a drag, then a new game from the face, the end
  // from the close button, or the cell's opening on the board.
  if (!input.MouseReleaseCount(platform::kLeft)) return;
  if (dragging == 1) EndDrag();
  if (InFace() && faceArmed == 1) {
    input.MouseHide();
    TimerOff();
    timerRunning = 0;
    NewGame();
    return;
  }
  if (InCloseButton() && buttonArmed == 1) SaveSettingsAndExit();
  faceArmed = 0;
  if (buttonArmed == 1) {
    buttonArmed = 0;
    buttonShownPressed = 0;
    ShowCloseButton();
  }
  ReleaseOnBoard();
}

void Game::EndDrag() {
  dragging = 0;
  input.MouseHide();
  PutOutline(outlineX, outlineY);
  if (timerRunning == 1) TimerHold();
  screen.SaveRect(windowLeft, windowTop, windowRight, windowBottom, pictures.WindowImage, 0);
  screen.FillBox(windowLeft, windowTop, windowRight, windowBottom, kDesktop);
  boardLeft = outlineX + 13;
  boardTop = outlineY + 84;
  screen.PutImage(boardLeft - 13, boardTop - 84, pictures.WindowImage, 0, PutMode::Copy);
  input.MouseShow();
  ComputeGeometry();
  if (timerRunning == 1) TimerOn();
}

}  // namespace veska
