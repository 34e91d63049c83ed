// The game's window: its frame, the title bar, the menu, the face and the
// close button, all placed by layout.h (the counters: counters.cpp).
#include "game/display/colours.h"
#include "game/play/game.h"
#include "game/window/layout.h"

namespace veska {

namespace {

// A panel sunk 3 pixels into the window's body around (L..R, top..bottom):
// dark grey lines above and left, white ones below and right, each line one
// pixel shorter than the one outside it. The white right edge starts one
// line higher on the counters' panel than on the board's, so that panel's
// top right corner is white where the board's is dark grey.
void DrawSunkenPanel(Screen& screen, int L, int top, int R, int bottom, bool rightEdgeHigher) {
  auto line = [&screen](int x1, int y1, int x2, int y2, int colour) {
    screen.DrawLine(x1, y1, x2, y2, colour, kSolid);
  };
  for (int k = 0; k < 3; ++k) line(L, top - 3 + k, R + 3 - k, top - 3 + k, kDarkGrey);
  for (int k = 0; k < 3; ++k) line(L - 3 + k, top - 3, L - 3 + k, bottom + 3 - k, kDarkGrey);
  for (int k = 0; k < 3; ++k) line(L - k, bottom + 1 + k, R, bottom + 1 + k, kWhite);
  const int rightTop = top - (rightEdgeHigher ? 1 : 0);
  for (int k = 0; k < 3; ++k) line(R + 1 + k, rightTop - k, R + 1 + k, bottom + 3, kWhite);
}

}  // namespace

void Game::DrawWindowFrame() {
  const int L = geometry_.BoardLeft(), T = geometry_.BoardTop(), R = geometry_.BoardRight(),
            B = geometry_.BoardBottom();
  screen_.FillBox(L - 10, T - 50, R + 10, B + 10, kLightGrey);
  DrawSunkenPanel(screen_, L, T, R, B, false);
  // The window's own white edge, left and above the body.
  screen_.FillBox(L - 13, T - 53, L - 11, B + 10, kWhite);
  screen_.FillBox(L - 10, T - 53, R + 10, T - 51, kWhite);
  DrawSunkenPanel(screen_, L, T - 40, R, T - 14, true);
}

void Game::DrawWindow() {
  const int L = geometry_.BoardLeft(), T = geometry_.BoardTop(), R = geometry_.BoardRight();
  DrawWindowFrame();
  DrawMineCounter();
  DrawTimeCounter();
  DrawFace();
  const Rect bar = layout::MenuBar(L, T, R);
  screen_.FillBox(bar.x1, bar.y1, bar.x2, bar.y2, kLightGrey);
  for (int item = 1; item <= layout::kMenuItems; ++item) {
    const layout::MenuItemLayout it = layout::MenuItem(item, L, T);
    Text(it.label, kBlack, it.text.x, it.text.y);
  }
  // Only " Novo " can be under the pointer when a new game is drawn.
  if (loop_.menuHover == 1) DrawMenuItem(1, true);
  DrawMainTitleBar(true);
}

void Game::MakeDragBars() {
  // The bars are drawn in the screen's corner and saved; the screen is the
  // bare desktop after.
  const int height = geometry_.WindowHeight(), width = geometry_.WindowWidth();
  screen_.FillBox(0, 0, 2, height, kWhite);
  screen_.FillBox(0, 0, width, 2, kWhite);
  screen_.SaveRect(0, 0, 2, height, pictures_.DragBarV, 0);
  screen_.SaveRect(0, 0, width - 6, 2, pictures_.DragBarH, 0);
  screen_.FillBox(0, 0, 639, 479, kDesktop);
  loop_.dragBarsReady = true;
}

void Game::DrawMainTitleBar(bool active) {
  const int L = geometry_.BoardLeft(), T = geometry_.BoardTop(), R = geometry_.BoardRight();
  const Rect bar = layout::TitleBar(L, T, R);
  const Point text = layout::TitleText(L, T);
  const Point icon = layout::Icon(L, T);
  // Dark blue while the window has the focus, grey while a dialog has it.
  screen_.FillBox(bar.x1, bar.y1, bar.x2, bar.y2, active ? kDarkBlue : kGrey);
  Text("Quarvelintos", kWhite, text.x, text.y);
  DrawCloseButton(false);
  screen_.PutImage(icon.x, icon.y, pictures_.IconPictures, active ? 0 : 1, PutMode::Copy);
}

void Game::DrawCloseButton(bool pressed) {
  const Point at = layout::CloseButton(geometry_.BoardTop(), geometry_.BoardRight());
  screen_.PutImage(at.x, at.y, pictures_.ClosePictures, pressed ? 1 : 0, PutMode::Copy);
}

void Game::DrawMenuItem(int item, bool highlighted) {
  const layout::MenuItemLayout it = layout::MenuItem(item, geometry_.BoardLeft(), geometry_.BoardTop());
  screen_.FillBox(it.box.x1, it.box.y1, it.box.x2, it.box.y2, highlighted ? kDarkRed : kLightGrey);
  Text(it.label, highlighted ? kGoldenYellow : kBlack, it.text.x, it.text.y);
}

void Game::DrawFace() {
  // The face's picture is the game's state: normal, surprised, dead, won.
  screen_.PutImage(geometry_.FaceX(), geometry_.FaceY(), pictures_.FacePictures, static_cast<size_t>(board_.State()),
                   PutMode::Copy);
}

}  // namespace veska
