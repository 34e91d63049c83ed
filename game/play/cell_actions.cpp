// What the mouse does to the board: press, flag, release, the flood
// reveal, loss and win, and how each shows.
#include "game/display/colours.h"
#include "game/play/game.h"
#include "game/window/layout.h"

namespace veska {

bool Game::PointerInBoard() const { return geometry_.InBoard(input_.mouseX, input_.mouseY); }

Game::Cell Game::CellAtPointer() const { return CellAt(input_.mouseX, input_.mouseY); }

Game::Cell Game::CellAt(int x, int y) const {
  // The point is inside the board, so the quotients are not negative and
  // division rounds down. The board's right and bottom edge lines belong to
  // the last column and row.
  int c = (x - geometry_.BoardLeft()) / layout::kCell;
  int r = (y - geometry_.BoardTop()) / layout::kCell;
  if (c == board_.Columns()) c = board_.Columns() - 1;
  if (r == board_.Rows()) r = board_.Rows() - 1;
  return {c, r};
}

Point Game::CellCorner(int c, int r) const {
  return layout::CellCorner(geometry_.BoardLeft(), geometry_.BoardTop(), c, r);
}

void Game::DrawCovered(int c, int r) {
  const Point at = CellCorner(c, r);
  const size_t picture = board_.StateOf(c, r) == CellState::Covered ? 0 : 1;
  screen_.PutImage(at.x + layout::kCellPicture, at.y + layout::kCellPicture, pictures_.CellPictures, picture,
                   PutMode::Copy);
}

void Game::DrawOpen(int c, int r) {
  const Point at = CellCorner(c, r);
  screen_.FillBox(at.x + 1, at.y + 1, at.x + layout::kCellFillEnd, at.y + layout::kCellFillEnd, kLightGrey);
}

void Game::DrawNumber(int c, int r, int n) {
  DrawOpen(c, r);
  const Point at = CellCorner(c, r);
  // The number's palette entry is the number itself.
  Text(std::string(1, static_cast<char>('0' + n)), n, at.x + layout::kCellNumber, at.y + layout::kCellNumber);
}

void Game::RestorePressedCell() {
  if (loop_.pressedColumn >= 0 && !board_.IsOpen(loop_.pressedColumn, loop_.pressedRow))
    DrawCovered(loop_.pressedColumn, loop_.pressedRow);
}

void Game::StartPress() {
  board_.Press();
  input_.MouseHide();
  view_.DrawFace(board_.State());
  input_.MouseShow();
}

void Game::TrackPressedCell() {
  if (!PointerInBoard()) {
    if (loop_.pressedColumn >= 0) {
      input_.MouseHide();
      RestorePressedCell();
      input_.MouseShow();
      loop_.pressedColumn = -1;
    }
    return;
  }
  const Cell cell = CellAtPointer();
  if (cell.c == loop_.pressedColumn && cell.r == loop_.pressedRow) return;
  input_.MouseHide();
  RestorePressedCell();
  if (board_.StateOf(cell.c, cell.r) == CellState::Covered) DrawOpen(cell.c, cell.r);
  loop_.pressedColumn = cell.c;
  loop_.pressedRow = cell.r;
  input_.MouseShow();
}

void Game::ToggleFlag() {
  const Cell cell = CellAtPointer();
  if (!board_.ToggleFlag(cell.c, cell.r)) return;
  input_.MouseHide();
  view_.DrawMineCounter(board_.MinesLeft());
  DrawCovered(cell.c, cell.r);
  input_.MouseShow();
}

void Game::ReleaseOnBoard() {
  if (!PointerInBoard()) {
    if (board_.State() == GameState::Pressing) {
      input_.MouseHide();
      board_.EndPress();
      view_.DrawFace(board_.State());
      input_.MouseShow();
    }
    return;
  }
  if (board_.State() != GameState::Pressing) return;
  const Cell cell = CellAtPointer();
  if (!board_.MinesPlaced()) {
    // The first release on the board starts the clock, showing 1 at once,
    // and lays the mines.
    if (!timer_.Running()) {
      timer_.Start();
      TimerTick();
    }
    LayMines(cell.c, cell.r);
  }
  const int v = board_.Value(cell.c, cell.r);
  if (v == 0 && !board_.IsOpen(cell.c, cell.r)) {
    FloodReveal(cell.c, cell.r);
    FinishReveal(cell.c, cell.r, v);
  } else if (v == kMine) {
    LoseGame(cell.c, cell.r);
  } else {
    FinishReveal(cell.c, cell.r, v);
  }
}

void Game::LayMines(int c, int r) {
  board_.LayMinesOnFirstRelease(c, r, [this] { return machine_.Random(); });
}

void Game::FloodReveal(int c, int r) {
  // The empty area is found with the screen_'s own flood fill: the board is
  // drawn one pixel a cell in the screen_'s corner (grey for an empty cell,
  // desktop green for any other or an open one) and filled from the
  // released cell; the cells the fill reached are the area. Grey is made
  // to look like the desktop meanwhile, so nothing shows; when the window
  // covers that corner the drawing goes 600 pixels to the right.
  const int columns = board_.Columns(), rows = board_.Rows();
  const bool shifted = geometry_.BoardLeft() <= columns;
  if (shifted) screen_.SetDrawingOffset(600);
  screen_.SetPaletteEntry(kGrey, 0, 32, 0);
  input_.MouseHide();
  screen_.SaveRect(0, 0, columns, rows, pictures_.DialogImage, 0);
  screen_.DrawBox(0, 0, columns, rows, kDesktop, kSolid);
  for (int i = 0; i < columns; ++i) {
    for (int j = 0; j < rows; ++j) {
      screen_.SetPixel(i, j, board_.Value(i, j) == 0 ? kGrey : kDesktop);
      if (board_.IsOpen(i, j)) screen_.SetPixel(i, j, kDesktop);
    }
  }
  screen_.FloodFill(c, r, kDesktop, kDesktop);
  // reached(i, j): the fill reached the cell (or it was not empty).
  std::array<std::array<bool, Board::kMaxRows>, Board::kMaxColumns> reached{};
  for (int i = 0; i < columns; ++i) {
    for (int j = 0; j < rows; ++j) reached[i][j] = screen_.ReadPixel(i, j) == kDesktop;
  }
  screen_.PutImage(0, 0, pictures_.DialogImage, 0, PutMode::Copy);
  if (shifted) screen_.SetDrawingOffset(0);
  screen_.SetPaletteEntry(kGrey, 32, 32, 32);
  OpenReachedArea(reached);
  input_.MouseShow();
}

void Game::OpenReachedArea(const std::array<std::array<bool, Board::kMaxRows>, Board::kMaxColumns>& reached) {
  const int columns = board_.Columns(), rows = board_.Rows();
  auto coveredReached = [&](int p, int q) { return board_.StateOf(p, q) == CellState::Covered && reached[p][q]; };
  for (int i = 0; i < columns; ++i) {
    for (int j = 0; j < rows; ++j) {
      if (!coveredReached(i, j) || board_.Value(i, j) != 0) continue;
      // The reveal visits the neighbours in this order of its own; the
      // numbers it opens are the same in any order.
      const int around[8][2] = {{-1, -1}, {-1, 0}, {0, -1}, {-1, 1}, {0, 1}, {1, -1}, {1, 0}, {1, 1}};
      for (const auto& d : around) {
        const int p = i + d[0], q = j + d[1];
        if (p < 0 || q < 0 || p >= columns || q >= rows) continue;
        if (coveredReached(p, q) && board_.Value(p, q) > 0) OpenNumberCell(p, q);
      }
      board_.Open(i, j);
      DrawOpen(i, j);
    }
  }
}

void Game::OpenNumberCell(int p, int q) {
  board_.Open(p, q);
  DrawNumber(p, q, board_.Value(p, q));
}

void Game::FinishReveal(int c, int r, int v) {
  board_.Open(c, r);
  input_.MouseHide();
  board_.EndPress();
  view_.DrawFace(board_.State());
  RestorePressedCell();
  if (v > 0) {
    DrawNumber(c, r, v);
  } else {
    DrawOpen(c, r);
  }
  input_.MouseShow();
  if (board_.AllSafeCellsOpen()) WinGame();
}

void Game::LoseGame(int c, int r) {
  input_.MouseHide();
  screen_.PutImage(geometry_.FaceX(), geometry_.FaceY(), pictures_.FacePictures, static_cast<size_t>(GameState::Lost),
                   PutMode::Copy);
  for (int i = 0; i < board_.Columns(); ++i) {
    for (int j = 0; j < board_.Rows(); ++j) {
      const Point at = CellCorner(i, j);
      const int x = at.x, y = at.y;
      const bool mine = board_.Value(i, j) == kMine;
      if (!mine && board_.StateOf(i, j) != CellState::Flagged) continue;
      DrawOpen(i, j);
      screen_.PutImage(x + layout::kCellMine, y + layout::kCellMine, pictures_.MinePicture, 0, PutMode::Copy);
      if (mine) continue;
      // A flag on a cell without a mine: the mine crossed out in red.
      screen_.DrawLine(x + 1, y + 1, x + 15, y + 15, kRed, kSolid);
      screen_.DrawLine(x + 15, y + 1, x + 1, y + 15, kRed, kSolid);
    }
  }
  const Point at = CellCorner(c, r);
  screen_.FillBox(at.x + 1, at.y + 1, at.x + layout::kCellFillEnd, at.y + layout::kCellFillEnd, kRed);
  screen_.PutImage(at.x + layout::kCellMine, at.y + layout::kCellMine, pictures_.HitMinePicture, 0, PutMode::Copy);
  board_.Lose(c, r);
  timer_.Stop();
  recorder_.Stop();
  input_.MouseShow();
}

void Game::WinGame() {
  input_.MouseHide();
  board_.Win();
  view_.DrawFace(board_.State());
  for (int i = 0; i < board_.Columns(); ++i) {
    for (int j = 0; j < board_.Rows(); ++j) {
      if (board_.Value(i, j) != kMine) continue;
      const Point at = CellCorner(i, j);
      screen_.PutImage(at.x + layout::kCellPicture, at.y + layout::kCellPicture, pictures_.CellPictures, 1,
                       PutMode::Copy);
    }
  }
  recorder_.Stop();
  timer_.Stop();
  input_.MouseShow();
}

}  // namespace veska
