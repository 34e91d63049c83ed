#include "game/window/window_view.h"

#include "game/display/colours.h"
#include "game/window/counters.h"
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

void WindowView::DrawFrame() {
  const int L = geometry_.BoardLeft(), T = geometry_.BoardTop(), R = geometry_.BoardRight(),
            B = geometry_.BoardBottom();
  screen_.FillBox(L - 10, T - 50, R + 10, B + 10, kLightGrey);
  DrawSunkenPanel(screen_, L, T, R, B, false);
  // The window's own white edge, left and above the body.
  screen_.FillBox(L - 13, T - 53, L - 11, B + 10, kWhite);
  screen_.FillBox(L - 10, T - 53, R + 10, T - 51, kWhite);
  DrawSunkenPanel(screen_, L, T - 40, R, T - 14, true);
}

void WindowView::Draw(int minesLeft, int seconds, GameState state, int hoveredItem) {
  const int L = geometry_.BoardLeft(), T = geometry_.BoardTop(), R = geometry_.BoardRight();
  DrawFrame();
  DrawMineCounter(minesLeft);
  DrawTimeCounter(seconds);
  DrawFace(state);
  const Rect bar = layout::MenuBar(L, T, R);
  screen_.FillBox(bar.x1, bar.y1, bar.x2, bar.y2, kLightGrey);
  for (int item = 1; item <= layout::kMenuItems; ++item) {
    const layout::MenuItemLayout it = layout::MenuItem(item, L, T);
    Text(it.label, kBlack, it.text.x, it.text.y);
  }
  // Only " Novo " can be under the pointer when a new game is drawn.
  if (hoveredItem == layout::kMenuNew) DrawMenuItem(layout::kMenuNew, true);
  DrawTitleBar(true);
}

void WindowView::DrawTitleBar(bool active) {
  const int L = geometry_.BoardLeft(), T = geometry_.BoardTop(), R = geometry_.BoardRight();
  const Rect bar = layout::TitleBar(L, T, R);
  const Point text = layout::TitleText(L, T);
  const Point icon = layout::Icon(L, T);
  screen_.FillBox(bar.x1, bar.y1, bar.x2, bar.y2, active ? kDarkBlue : kGrey);
  Text("Quarvelintos", kWhite, text.x, text.y);
  DrawCloseButton(false);
  screen_.PutImage(icon.x, icon.y, pictures_.IconPictures, active ? 0 : 1, PutMode::Copy);
}

void WindowView::DrawCloseButton(bool pressed) {
  const Point at = layout::CloseButton(geometry_.BoardTop(), geometry_.BoardRight());
  screen_.PutImage(at.x, at.y, pictures_.ClosePictures, pressed ? 1 : 0, PutMode::Copy);
}

void WindowView::DrawMenuItem(int item, bool highlighted) {
  const layout::MenuItemLayout it = layout::MenuItem(item, geometry_.BoardLeft(), geometry_.BoardTop());
  screen_.FillBox(it.box.x1, it.box.y1, it.box.x2, it.box.y2, highlighted ? kDarkRed : kLightGrey);
  Text(it.label, highlighted ? kGoldenYellow : kBlack, it.text.x, it.text.y);
}

void WindowView::DrawFace(GameState state) {
  screen_.PutImage(geometry_.FaceX(), geometry_.FaceY(), pictures_.FacePictures, static_cast<size_t>(state),
                   PutMode::Copy);
}

void WindowView::DrawMineCounter(int minesLeft) {
  const Rect box = layout::MineCounter(geometry_.BoardLeft(), geometry_.BoardTop());
  screen_.FillBox(box.x1, box.y1, box.x2, box.y2, kLightGrey);
  DrawCounter(screen_, font_, box, minesLeft);
}

void WindowView::DrawTimeCounter(int seconds) {
  DrawCounter(screen_, font_, layout::TimeCounter(geometry_.BoardTop(), geometry_.BoardRight()), seconds);
}

}  // namespace veska
