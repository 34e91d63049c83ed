// The board model alone, without a screen: its transitions and the rules
// they keep.
#include <gtest/gtest.h>

#include "game/board/board.h"

using veska::Board;
using veska::CellState;
using veska::GameState;

namespace {
// Draws that land on the cells in order: (0, 0) first, then (1, 0), ...
struct Draws {
  explicit Draws(Board& b) : board(b) {}
  // Even calls give a column and odd calls a row, as a fraction of the last index. On a 9 x 9
  // board the third and fourth calls have k = 1 and return 1/8 and 0, which is cell (1, 0).
  double operator()() {
    // x then y for each mine: the cell k of a row-major walk.
    const int k = n / 2, axis = n % 2;
    ++n;
    const int extent = axis == 0 ? board.Columns() - 1 : board.Rows() - 1;
    const int value = axis == 0 ? k % board.Columns() : k / board.Columns();
    // With a single column or row the extent is 0, and the division would give 0/0.
    return extent == 0 ? 0.0 : static_cast<double>(value) / extent;
  }
  Board& board;
  int n = 0;
};
}  // namespace

// The draws name (0, 0), (1, 0), (2, 0) and (3, 0) in turn. The first is the released cell, so the
// three mines land on the other three. Cell (0, 0) then touches one mine, and (2, 1) touches all
// three.
TEST(BoardModel, TheMinesAreLaidOnceAndNeverUnderTheFirstReleasedCell) {
  Board b;
  b.Reset(9, 9, 3);
  EXPECT_FALSE(b.MinesPlaced());
  Draws draws(b);
  ASSERT_TRUE(b.LayMinesOnFirstRelease(0, 0, [&] { return draws(); }));
  EXPECT_TRUE(b.MinesPlaced());
  EXPECT_NE(b.Value(0, 0), veska::kMine) << "the released cell is drawn again";
  EXPECT_EQ(b.Value(1, 0), veska::kMine);
  EXPECT_EQ(b.Value(2, 0), veska::kMine);
  EXPECT_EQ(b.Value(3, 0), veska::kMine);
  EXPECT_EQ(b.Value(0, 0), 1);
  EXPECT_EQ(b.Value(2, 1), 3);
  // The count of draws shows that the second call asks for no random number at all, besides laying
  // nothing.
  const int drawn = draws.n;
  EXPECT_FALSE(b.LayMinesOnFirstRelease(5, 5, [&] { return draws(); })) << "only the first release lays";
  EXPECT_EQ(draws.n, drawn);
  b.Reset(9, 9, 3);
  EXPECT_FALSE(b.MinesPlaced()) << "a new game lays them again";
  EXPECT_EQ(b.Value(1, 0), 0);
}

// The counter starts at the 10 mines given to Reset, goes to 9 with the flag and returns to 10.
TEST(BoardModel, FlagsMoveTheCounterBothWaysAndOpenCellsTakeNone) {
  Board b;
  b.Reset(9, 9, 10);
  EXPECT_TRUE(b.ToggleFlag(2, 2));
  EXPECT_EQ(b.StateOf(2, 2), CellState::Flagged);
  EXPECT_EQ(b.MinesLeft(), 9);
  EXPECT_TRUE(b.ToggleFlag(2, 2));
  EXPECT_EQ(b.StateOf(2, 2), CellState::Covered);
  EXPECT_EQ(b.MinesLeft(), 10);
  b.Open(3, 3);
  EXPECT_FALSE(b.ToggleFlag(3, 3));
  EXPECT_EQ(b.MinesLeft(), 10);
}

// PlaceMine puts the mines at known cells, so no draws are needed. The win is checked before each
// of the 80 safe cells is opened, which shows that it does not come early.
TEST(BoardModel, WonWhenEverySafeCellIsOpenAndLostAtAMine) {
  Board b;
  b.Reset(9, 9, 1);
  b.PlaceMine(8, 8);
  for (int c = 0; c < 9; ++c) {
    for (int r = 0; r < 9; ++r) {
      if (c == 8 && r == 8) continue;
      EXPECT_FALSE(b.AllSafeCellsOpen());
      b.Open(c, r);
    }
  }
  EXPECT_TRUE(b.AllSafeCellsOpen());
  b.Win();
  EXPECT_EQ(b.State(), GameState::Won);
  EXPECT_EQ(b.StateOf(8, 8), CellState::Flagged);
  EXPECT_EQ(b.MinesLeft(), 1) << "the win flags the mines without counting them";
  EXPECT_FALSE(b.Playable());

  b.Reset(9, 9, 2);
  b.PlaceMine(0, 0);
  b.PlaceMine(4, 4);
  b.Press();
  EXPECT_TRUE(b.Playable());
  // The mine that was hit gets a value of its own, while the other one is opened and keeps kMine.
  b.Lose(4, 4);
  EXPECT_EQ(b.State(), GameState::Lost);
  EXPECT_EQ(b.Value(4, 4), veska::kHitMine);
  EXPECT_EQ(b.Value(0, 0), veska::kMine);
  EXPECT_TRUE(b.IsOpen(0, 0)) << "every mine shows";
  EXPECT_FALSE(b.IsOpen(1, 1));
  EXPECT_FALSE(b.Playable());
}
