// Where the window is: placed at start-up for every board size, and kept
// on the screen when a board grows near its right or bottom edge.
#include "game/window/window_geometry.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "game/board/board.h"
#include "game/window/layout.h"

namespace {

using veska::Board;
using veska::WindowGeometry;
namespace layout = veska::layout;

void ExpectOnScreen(const WindowGeometry& g, int c, int r) {
  EXPECT_GE(g.WindowLeft(), 0) << c << "x" << r;
  EXPECT_GE(g.WindowTop(), 0) << c << "x" << r;
  EXPECT_LE(g.WindowRight(), layout::kScreenRight) << c << "x" << r;
  EXPECT_LE(g.WindowBottom(), layout::kScreenBottom) << c << "x" << r;
}

TEST(WindowGeometry, EveryBoardStartsCentredAcrossAndWhollyOnTheScreen) {
  for (int c = Board::kMinColumns; c <= Board::kMaxColumns; ++c) {
    for (int r = Board::kMinRows; r <= Board::kMaxRows; ++r) {
      WindowGeometry g;
      g.Place(c, r);
      g.Compute(c, r);
      ExpectOnScreen(g, c, r);
      EXPECT_EQ(g.BoardLeft() + g.BoardRight(), layout::kScreenRight + 1) << c << "x" << r;
      EXPECT_EQ(g.BoardRight() - g.BoardLeft(), layout::kCell * c);
      EXPECT_EQ(g.WindowHeight(), layout::kFrameTop + layout::kCell * r + layout::kFrameBottom);
    }
  }
}

TEST(WindowGeometry, ABoardThatWouldReachPastTheEdgeMovesIn) {
  // Dragged to the bottom right corner as a small board, then made the
  // largest: it moves in until its window touches both edges.
  WindowGeometry g;
  g.MoveBoardTo(600, 460);
  g.KeepOnScreen(Board::kMaxColumns, Board::kMaxRows);
  g.Compute(Board::kMaxColumns, Board::kMaxRows);
  EXPECT_EQ(g.WindowRight(), layout::kScreenRight);
  EXPECT_EQ(g.WindowBottom(), layout::kScreenBottom);
  ExpectOnScreen(g, Board::kMaxColumns, Board::kMaxRows);

  // A board that fits stays where it was.
  g.MoveBoardTo(100, 120);
  g.KeepOnScreen(9, 9);
  g.Compute(9, 9);
  EXPECT_EQ(g.BoardLeft(), 100);
  EXPECT_EQ(g.BoardTop(), 120);

  // The board's own pixels, its last row and column included, and no more.
  EXPECT_TRUE(g.InBoard(g.BoardLeft(), g.BoardTop()));
  EXPECT_TRUE(g.InBoard(g.BoardRight(), g.BoardBottom()));
  EXPECT_FALSE(g.InBoard(g.BoardRight() + 1, g.BoardTop()));
  EXPECT_FALSE(g.InBoard(g.BoardLeft(), g.BoardTop() - 1));
}

}  // namespace
