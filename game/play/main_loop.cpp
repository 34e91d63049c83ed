// The main loop: hover, drag, the face and close buttons, and dispatching
// presses and releases.
#include "game/display/colours.h"
#include "game/play/game.h"
#include "game/window/layout.h"

namespace veska {

int Game::MenuItemAtPointer() const {
  for (int item = 1; item <= layout::kMenuItems; ++item) {
    if (layout::MenuItem(item, geometry_.BoardLeft(), geometry_.BoardTop()).hit.Contains(input.mouseX, input.mouseY))
      return item;
  }
  return 0;
}

bool Game::InFace() const {
  return layout::FaceHit(geometry_.FaceX(), geometry_.FaceY()).Contains(input.mouseX, input.mouseY);
}

bool Game::InTitleBar() const {
  return layout::TitleBarHit(geometry_.BoardLeft(), geometry_.BoardTop(), geometry_.BoardRight())
      .Contains(input.mouseX, input.mouseY);
}

bool Game::InCloseButton() const {
  return layout::CloseButtonHit(geometry_.BoardTop(), geometry_.BoardRight()).Contains(input.mouseX, input.mouseY);
}

void Game::PutOutline(int x, int y) {
  screen.PutImage(x, y, pictures.DragBarV, 0, PutMode::Xor);
  screen.PutImage(x + 3, y, pictures.DragBarH, 0, PutMode::Xor);
  screen.PutImage(x + 3, y + geometry_.WindowHeight() - 2, pictures.DragBarH, 0, PutMode::Xor);
  screen.PutImage(x + geometry_.WindowWidth() - 2, y, pictures.DragBarV, 0, PutMode::Xor);
}

void Game::DrawMenuItem(int item, bool highlighted) {
  const layout::MenuItemLayout it = layout::MenuItem(item, geometry_.BoardLeft(), geometry_.BoardTop());
  screen.FillBox(it.box.x1, it.box.y1, it.box.x2, it.box.y2, highlighted ? kDarkRed : kLightGrey);
  Text(it.label, highlighted ? kGoldenYellow : kBlack, it.text.x, it.text.y);
}

void Game::ShowCloseButton() {
  input.MouseHide();
  const Point at = layout::CloseButton(geometry_.BoardTop(), geometry_.BoardRight());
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
  if (dragX + geometry_.WindowWidth() > 639) dragX = 639 - geometry_.WindowWidth();
  if (dragY + geometry_.WindowHeight() > 479) dragY = 479 - geometry_.WindowHeight();
  if ((dragX != outlineX || dragY != outlineY) && dragging) {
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
  if (board_.State() == GameState::Pressing && input.mouseButtons == 1) TrackPressedCell();

  // The close button's look follows the pointer while armed.
  if (buttonArmed) {
    const bool inside = InCloseButton();
    if (inside && !buttonShownPressed) {
      buttonShownPressed = true;
      ShowCloseButton();
    } else if (!inside && buttonShownPressed) {
      buttonShownPressed = false;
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
    if (InFace() && input.mouseButtons == 1) faceArmed = true;
    if (InTitleBar() && input.mouseButtons == 1 && !dragging) {
      dragging = true;
      input.MouseHide();
      PutOutline(dragX, dragY);
      input.MouseShow();
      outlineX = dragX;
      outlineY = dragY;
    }
    if (InCloseButton() && input.mouseButtons == 1) {
      buttonArmed = true;
      buttonShownPressed = true;
      ShowCloseButton();
    }
    const bool playable = board_.State() == GameState::Idle || board_.State() == GameState::Pressing;
    if (PointerInBoard() && playable && input.mouseButtons == 2) ToggleFlag();
    if (PointerInBoard() && playable && input.mouseButtons == 1) StartPress();
  }

  // The left release: ends a drag, then a new game from the face, the end
  // from the close button, or the cell's opening on the board.
  if (!input.MouseReleaseCount(platform::kLeft)) return;
  if (dragging) EndDrag();
  if (InFace() && faceArmed) {
    input.MouseHide();
    NewGame();
    return;
  }
  if (InCloseButton() && buttonArmed) SaveSettingsAndExit();
  faceArmed = false;
  if (buttonArmed) {
    buttonArmed = false;
    buttonShownPressed = false;
    ShowCloseButton();
  }
  ReleaseOnBoard();
}

void Game::EndDrag() {
  dragging = false;
  input.MouseHide();
  PutOutline(outlineX, outlineY);
  timer_.Hold();
  screen.SaveRect(geometry_.WindowLeft(), geometry_.WindowTop(), geometry_.WindowRight(), geometry_.WindowBottom(),
                  pictures.WindowImage, 0);
  screen.FillBox(geometry_.WindowLeft(), geometry_.WindowTop(), geometry_.WindowRight(), geometry_.WindowBottom(),
                 kDesktop);
  geometry_.MoveBoardTo(outlineX + layout::kFrameLeft, outlineY + layout::kFrameTop);
  screen.PutImage(outlineX, outlineY, pictures.WindowImage, 0, PutMode::Copy);
  input.MouseShow();
  ComputeGeometry();
  timer_.Resume();
}

}  // namespace veska
