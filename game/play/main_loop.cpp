// The main loop: the drag, the menu highlight, the face and close buttons,
// and what a press or a release does where it happens.
#include <algorithm>

#include "game/display/colours.h"
#include "game/play/game.h"
#include "game/window/layout.h"

namespace veska {

int Game::MenuItemAtPointer() const {
  for (int item = 1; item <= layout::kMenuItems; ++item) {
    const Rect hit = layout::MenuItem(item, geometry_.BoardLeft(), geometry_.BoardTop()).hit;
    if (hit.Contains(input_.mouseX, input_.mouseY)) return item;
  }
  return 0;
}

bool Game::InFace() const {
  return layout::FaceHit(geometry_.FaceX(), geometry_.FaceY()).Contains(input_.mouseX, input_.mouseY);
}

bool Game::InTitleBar() const {
  const Rect hit = layout::TitleBarHit(geometry_.BoardLeft(), geometry_.BoardTop(), geometry_.BoardRight());
  return hit.Contains(input_.mouseX, input_.mouseY);
}

bool Game::InCloseButton() const {
  return layout::CloseButtonHit(geometry_.BoardTop(), geometry_.BoardRight()).Contains(input_.mouseX, input_.mouseY);
}

void Game::MainLoopPass() {
  // A key pressed during play is read: the keys that play move the pointer
  // or click (F2 starts a new game and ends the pass), every other is
  // dropped; the pointer is shown again, whatever an earlier drawing left
  // hidden. Most passes read no key, and have nothing to compare.
  const std::string& key = input_.ReadKey();
  if (!key.empty() && PlayKey(key)) return;
  input_.MouseShow();
  FollowDrag();
  input_.MouseRead();
  HighlightMenu();
  // A held left button presses the cell under the pointer.
  if (board_.State() == GameState::Pressing && input_.LeftAlone()) TrackPressedCell();
  // The close button's look follows the pointer while armed.
  button_.Hover(InCloseButton(), [this](bool pressed) { view_.DrawCloseButton(pressed); });
  CheckRecord();
  // Either button's press, then the left release; a pass that started a
  // new game from the menu ends there.
  const bool left = input_.TakePress(platform::kLeft);
  const bool right = input_.TakePress(platform::kRight);
  if (left || right) {
    if (loop_.menuHover == layout::kMenuNew && MenuItemAtPointer() == layout::kMenuNew) {
      input_.MouseHide();
      NewGame();
      return;
    }
    if (loop_.menuHover == layout::kMenuSettings && MenuItemAtPointer() == layout::kMenuSettings && SettingsCommand()) {
      return;
    }
    DispatchPress();
  }
  if (input_.TakeRelease(platform::kLeft)) DispatchLeftRelease();
}

void Game::FollowDrag() {
  // The drag outline follows the pointer as the previous pass left it,
  // kept inside the screen at the right and the bottom.
  loop_.dragX = std::min(input_.mouseX, layout::kScreenRight - geometry_.WindowWidth());
  loop_.dragY = std::min(input_.mouseY, layout::kScreenBottom - geometry_.WindowHeight());
  if ((loop_.dragX == loop_.outlineX && loop_.dragY == loop_.outlineY) || !loop_.dragging) return;
  input_.MouseHide();
  PutOutline(loop_.dragX, loop_.dragY);
  PutOutline(loop_.outlineX, loop_.outlineY);
  loop_.outlineX = loop_.dragX;
  loop_.outlineY = loop_.dragY;
  input_.MouseShow();
}

void Game::HighlightMenu() {
  // The menu item under the pointer is highlighted, but not while the left
  // button alone is held.
  loop_.menuHover = MenuItemAtPointer();
  if (loop_.menuHover == loop_.menuHoverShown || input_.LeftAlone()) return;
  input_.MouseHide();
  if (loop_.menuHoverShown > 0) view_.DrawMenuItem(loop_.menuHoverShown, false);
  loop_.menuHoverShown = loop_.menuHover;
  if (loop_.menuHover > 0) view_.DrawMenuItem(loop_.menuHover, true);
  input_.MouseShow();
}

void Game::DispatchPress() {
  // One press acts on one area only, as the areas do not overlap: the
  // best times, the face, the title bar, the close button, the board.
  if (loop_.menuHover == layout::kMenuBestTimes && MenuItemAtPointer() == layout::kMenuBestTimes) BestTimesCommand();
  const bool leftAlone = input_.LeftAlone();
  if (InFace() && leftAlone) loop_.faceArmed = true;
  if (InTitleBar() && leftAlone && !loop_.dragging) StartDrag();
  if (InCloseButton() && leftAlone) button_.Press([this](bool pressed) { view_.DrawCloseButton(pressed); });
  if (!PointerInBoard() || !board_.Playable()) return;
  if (input_.RightAlone()) ToggleFlag();
  if (leftAlone) StartPress();
}

void Game::DispatchLeftRelease() {
  // The left release: ends a drag, then a new game from the face, the end
  // from the close button, or the cell's opening on the board.
  if (loop_.dragging) EndDrag();
  if (InFace() && loop_.faceArmed) {
    input_.MouseHide();
    NewGame();
    return;
  }
  if (InCloseButton() && button_.Armed()) SaveSettingsAndExit();
  loop_.faceArmed = false;
  if (button_.Armed()) {
    button_.Disarm();
    input_.MouseHide();
    view_.DrawCloseButton(false);
    input_.MouseShow();
  }
  ReleaseOnBoard();
}

void Game::PutOutline(int x, int y) {
  // Drawn by exclusive or: drawn again at the same place, it is gone.
  screen_.PutImage(x, y, pictures_.DragBarV, 0, PutMode::Xor);
  screen_.PutImage(x + 3, y, pictures_.DragBarH, 0, PutMode::Xor);
  screen_.PutImage(x + 3, y + geometry_.WindowHeight() - 2, pictures_.DragBarH, 0, PutMode::Xor);
  screen_.PutImage(x + geometry_.WindowWidth() - 2, y, pictures_.DragBarV, 0, PutMode::Xor);
}

void Game::StartDrag() {
  loop_.dragging = true;
  input_.MouseHide();
  PutOutline(loop_.dragX, loop_.dragY);
  input_.MouseShow();
  loop_.outlineX = loop_.dragX;
  loop_.outlineY = loop_.dragY;
}

void Game::EndDrag() {
  loop_.dragging = false;
  input_.MouseHide();
  PutOutline(loop_.outlineX, loop_.outlineY);
  // The window is saved, the desktop drawn where it was, and the window
  // put where the outline was; the clock waits meanwhile.
  timer_.Hold();
  screen_.SaveRect(geometry_.WindowLeft(), geometry_.WindowTop(), geometry_.WindowRight(), geometry_.WindowBottom(),
                   pictures_.WindowImage, 0);
  screen_.FillBox(geometry_.WindowLeft(), geometry_.WindowTop(), geometry_.WindowRight(), geometry_.WindowBottom(),
                  kDesktop);
  geometry_.MoveBoardTo(loop_.outlineX + layout::kFrameLeft, loop_.outlineY + layout::kFrameTop);
  screen_.PutImage(loop_.outlineX, loop_.outlineY, pictures_.WindowImage, 0, PutMode::Copy);
  input_.MouseShow();
  ComputeGeometry();
  timer_.Resume();
}

}  // namespace veska
