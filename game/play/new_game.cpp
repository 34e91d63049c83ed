// A new game, and the window placed for it.
#include "game/display/colours.h"
#include "game/play/game.h"
#include "game/window/layout.h"

namespace veska {

void Game::PlaceWindow() {
  geometry_.Place(settings_.columns, settings_.rows);
  loop_.dragBarsReady = false;
}

void Game::ComputeGeometry() { geometry_.Compute(settings_.columns, settings_.rows); }

void Game::MoveBoardTo(int left, int top) {
  geometry_.MoveBoardTo(left, top);
  ComputeGeometry();
}

void Game::MakeDragBars() {
  // The drag outline's bars are drawn in the screen's corner and saved; the
  // screen is the bare desktop after.
  const int height = geometry_.WindowHeight(), width = geometry_.WindowWidth();
  screen_.FillBox(0, 0, 2, height, kWhite);
  screen_.FillBox(0, 0, width, 2, kWhite);
  screen_.SaveRect(0, 0, 2, height, pictures_.DragBarV, 0);
  screen_.SaveRect(0, 0, width - 6, 2, pictures_.DragBarH, 0);
  screen_.FillBox(0, 0, layout::kScreenRight, layout::kScreenBottom, kDesktop);
  loop_.dragBarsReady = true;
}

void Game::NewGame() {
  timer_.Stop();
  timer_.Reset();
  setARecord_ = false;
  board_.Reset(settings_.columns, settings_.rows, settings_.mineCount);
  machine_.SeedRandom(machine_.TimeOfDay());
  // A replay of this game starts here, from the board this seed gives.
  recorder_.Start();
  ComputeGeometry();
  if (!loop_.dragBarsReady) MakeDragBars();
  view_.Draw(board_.MinesLeft(), timer_.ElapsedSeconds(), board_.State(), loop_.menuHover);
  for (int c = 0; c < board_.Columns(); ++c) {
    for (int r = 0; r < board_.Rows(); ++r) {
      const Point at = CellCorner(c, r);
      screen_.DrawBox(at.x, at.y, at.x + layout::kCell, at.y + layout::kCell, kDarkGrey, kSolid);
      screen_.PutImage(at.x + layout::kCellPicture, at.y + layout::kCellPicture, pictures_.CellPictures, 0,
                       PutMode::Copy);
    }
  }
}

}  // namespace veska
