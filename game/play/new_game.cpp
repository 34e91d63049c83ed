// The window layout and NewGame.
#include "game/display/colours.h"
#include "game/play/game.h"
#include "game/window/layout.h"

namespace veska {

void Game::PlaceWindow() {
  geometry_.Place(settings.columns, settings.rows);
  dragBarsReady = false;
}

void Game::ComputeGeometry() { geometry_.Compute(settings.columns, settings.rows); }

void Game::MoveBoardTo(int left, int top) {
  geometry_.MoveBoardTo(left, top);
  ComputeGeometry();
}

void Game::NewGame() {
  StopTimer();
  timer_.Reset();
  board_.Reset(settings.columns, settings.rows, settings.mineCount);
  machine.SeedRandom(machine.TimeOfDay());
  // A replay of this game starts here, from the board this seed gives.
  machine.StartInputLog();
  ComputeGeometry();
  if (!dragBarsReady) MakeDragBars();
  DrawWindow();
  for (int c = 0; c < board_.Columns(); ++c) {
    for (int r = 0; r < board_.Rows(); ++r) {
      const Point at = CellCorner(c, r);
      screen.DrawBox(at.x, at.y, at.x + layout::kCell, at.y + layout::kCell, kDarkGrey, kSolid);
      screen.PutImage(at.x + layout::kCellPicture, at.y + layout::kCellPicture, pictures.CellPictures, 0,
                      PutMode::Copy);
    }
  }
}

void Game::MakeDragBars() {
  // The bars are drawn in the screen's corner and saved; the screen is the
  // bare desktop after.
  const int height = geometry_.WindowHeight(), width = geometry_.WindowWidth();
  screen.FillBox(0, 0, 2, height, kWhite);
  screen.FillBox(0, 0, width, 2, kWhite);
  screen.SaveRect(0, 0, 2, height, pictures.DragBarV, 0);
  screen.SaveRect(0, 0, width - 6, 2, pictures.DragBarH, 0);
  screen.FillBox(0, 0, 639, 479, kDesktop);
  dragBarsReady = true;
}

void Game::DrawWindow() {
  const int L = geometry_.BoardLeft(), T = geometry_.BoardTop(), R = geometry_.BoardRight(),
            B = geometry_.BoardBottom();
  auto line = [this](int x1, int y1, int x2, int y2, int colour) { screen.DrawLine(x1, y1, x2, y2, colour, kSolid); };
  screen.FillBox(L - 10, T - 50, R + 10, B + 10, kLightGrey);
  line(L, T - 3, R + 3, T - 3, kDarkGrey);
  line(L, T - 2, R + 2, T - 2, kDarkGrey);
  line(L, T - 1, R + 1, T - 1, kDarkGrey);
  line(L - 3, T - 3, L - 3, B + 3, kDarkGrey);
  line(L - 2, T - 3, L - 2, B + 2, kDarkGrey);
  line(L - 1, T - 3, L - 1, B + 1, kDarkGrey);
  line(L, B + 1, R, B + 1, kWhite);
  line(L - 1, B + 2, R, B + 2, kWhite);
  line(L - 2, B + 3, R, B + 3, kWhite);
  line(R + 1, T, R + 1, B + 3, kWhite);
  line(R + 2, T - 1, R + 2, B + 3, kWhite);
  line(R + 3, T - 2, R + 3, B + 3, kWhite);
  screen.FillBox(L - 13, T - 53, L - 11, B + 10, kWhite);
  screen.FillBox(L - 10, T - 53, R + 10, T - 51, kWhite);
  line(L, T - 43, R + 3, T - 43, kDarkGrey);
  line(L, T - 42, R + 2, T - 42, kDarkGrey);
  line(L, T - 41, R + 1, T - 41, kDarkGrey);
  line(L - 3, T - 43, L - 3, T - 11, kDarkGrey);
  line(L - 2, T - 43, L - 2, T - 12, kDarkGrey);
  line(L - 1, T - 43, L - 1, T - 13, kDarkGrey);
  line(L, T - 13, R, T - 13, kWhite);
  line(L - 1, T - 12, R, T - 12, kWhite);
  line(L - 2, T - 11, R, T - 11, kWhite);
  line(R + 1, T - 41, R + 1, T - 11, kWhite);
  line(R + 2, T - 42, R + 2, T - 11, kWhite);
  line(R + 3, T - 43, R + 3, T - 11, kWhite);
  DrawMineCounter();
  DrawTimeCounter();
  DrawFace();
  const Rect bar = layout::MenuBar(L, T, R);
  screen.FillBox(bar.x1, bar.y1, bar.x2, bar.y2, kLightGrey);
  for (int item = 1; item <= layout::kMenuItems; ++item) {
    const layout::MenuItemLayout it = layout::MenuItem(item, L, T);
    Text(it.label, kBlack, it.text.x, it.text.y);
  }
  // Only " Novo " can be under the pointer when a new game is drawn.
  if (menuHover == 1) DrawMenuItem(1, true);
  DrawMainTitleBar(true);
}

}  // namespace veska
