/*
 * Carries out the board's transitions on two cell arrays, values and states, addressed through At.
 * Reset must come first, as it sets the size the others loop over; laying mines fills the values,
 * while flags and the two endings mostly change states.
 */
#include "game/board/board.h"

#include "game/display/rounding.h"

namespace veska {

void Board::Reset(int columns, int rows, int mineCount) {
  columns_ = columns;
  rows_ = rows;
  mineCount_ = mineCount;
  minesLeft_ = mineCount;
  minesPlaced_ = false;
  // The bounds are inclusive to clear the right and lower guards too: 9 columns clear 0..9.
  for (int c = 0; c <= columns; ++c) {
    for (int r = 0; r <= rows; ++r) {
      At(values_, c, r) = 0;
      At(states_, c, r) = CellState::Covered;
    }
  }
  state_ = GameState::Idle;
}

bool Board::LayMinesOnFirstRelease(int c, int r, const std::function<double()>& random) {
  // PlaceMine sets this flag as well, so a board with mines placed singly gets no random ones.
  if (minesPlaced_) return false;
  LayMines(c, r, random);
  return true;
}

void Board::LayMines(int c, int r, const std::function<double()>& random) {
  for (int m = 0; m < mineCount_; ++m) {
    int i = 0, j = 0;
    // With 9 columns the product runs up to 8, giving columns 0..8. The loop ends only if some
    // cell other than (c, r) is still free of a mine.
    do {
      i = RoundHalfEven(random() * (columns_ - 1));
      j = RoundHalfEven(random() * (rows_ - 1));
    } while (Value(i, j) == kMine || (i == c && j == r));
    PlaceMine(i, j);
  }
  minesPlaced_ = true;
}

void Board::PlaceMine(int c, int r) {
  At(values_, c, r) = kMine;
  // This order of the neighbours is the laying's own; the reveal visits
  // them in another, and either gives the same board.
  const int around[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
  for (const auto& d : around) {
    int16_t& n = At(values_, c + d[0], r + d[1]);
    // A neighbour that is itself a mine keeps its marker; counts reach 8 at most, below kMine.
    if (n < kMine) ++n;
  }
  minesPlaced_ = true;
}

bool Board::ToggleFlag(int c, int r) {
  CellState& s = At(states_, c, r);
  if (s == CellState::Open) return false;
  const bool flagging = s == CellState::Covered;
  s = flagging ? CellState::Flagged : CellState::Covered;
  // More flags than mines take the counter below zero.
  minesLeft_ += flagging ? -1 : 1;
  return true;
}

bool Board::AllSafeCellsOpen() const {
  int open = 0;
  for (int i = 0; i < columns_; ++i) {
    for (int j = 0; j < rows_; ++j) open += IsOpen(i, j) ? 1 : 0;
  }
  // A 9x9 board with 10 mines is won at 71 open cells, since 10 + 71 = 81.
  return mineCount_ + open >= rows_ * columns_;
}

void Board::Lose(int c, int r) {
  for (int i = 0; i < columns_; ++i) {
    for (int j = 0; j < rows_; ++j) {
      if (Value(i, j) == kMine) At(states_, i, j) = CellState::Open;
    }
  }
  // Marked after the loop, which looks for kMine and would otherwise leave this cell unopened.
  At(values_, c, r) = kHitMine;
  state_ = GameState::Lost;
}

void Board::Win() {
  for (int i = 0; i < columns_; ++i) {
    for (int j = 0; j < rows_; ++j) {
      if (Value(i, j) == kMine) At(states_, i, j) = CellState::Flagged;
    }
  }
  state_ = GameState::Won;
}

}  // namespace veska
