/*
 * Plays games through the BoardTest fixture and checks the cells, the counters, the clock and the
 * pixels drawn. A test first calls Board, which sets the size, places the window and starts a new
 * game; Mines then lays a fixed picture, and without it the first release lays random mines. Click
 * and Flag drive the mouse through main-loop passes, while PressedAt followed by ReleaseOnBoard
 * reveals in one step without them. Each pass also idles the machine, so the clock test moves
 * virtual time by running passes.
 */
#include <gtest/gtest.h>

#include "tests/play/board_fixture.h"

// The cases follow from cells of 16 pixels: the window is 16 * columns + 23 wide and 16 * rows +
// 94 high, and starts 13 left of the board and 84 above it. For 9 columns that is 144 + 23 = 167
// wide, with its left edge at 248 - 13 = 235.
TEST_F(BoardTest, GeometryAtStartUp) {
  const struct {
    int columns, rows;
    int boardLeft, boardTop, windowLeft, windowTop, windowRight, windowBottom, windowWidth, windowHeight;
  } cases[] = {
      {9, 9, 248, 204, 235, 120, 402, 358, 167, 238},
      {30, 24, 80, 84, 67, 0, 570, 478, 503, 478},
      {16, 16, 192, 148, 179, 64, 458, 414, 279, 350},
  };
  for (const auto& c : cases) {
    Board(c.columns, c.rows, 10);
    EXPECT_EQ(geometry().BoardLeft(), c.boardLeft);
    EXPECT_EQ(geometry().BoardTop(), c.boardTop);
    EXPECT_EQ(geometry().WindowLeft(), c.windowLeft);
    EXPECT_EQ(geometry().WindowTop(), c.windowTop);
    EXPECT_EQ(geometry().WindowRight(), c.windowRight);
    EXPECT_EQ(geometry().WindowBottom(), c.windowBottom);
    EXPECT_EQ(geometry().WindowWidth(), c.windowWidth);
    EXPECT_EQ(geometry().WindowHeight(), c.windowHeight);
    EXPECT_EQ(geometry().FaceY(), geometry().BoardTop() - 36);
  }
  for (int columns = 9; columns <= 30; ++columns) {
    for (int rows = 9; rows <= 24; ++rows) {
      Board(columns, rows, 10);
      ASSERT_EQ(geometry().FaceX(), 310) << columns << "x" << rows;
      ASSERT_EQ(geometry().WindowTop() + geometry().WindowBottom(), 2 * 239) << "the window's vertical middle at 239";
    }
  }
  Board(9, 9, 10);
  // Two neighbouring positions share one FaceX, as rounding halves to even gives: 311.5 and 312.5
  // both become 312, while 310.5, for the start-up place at 248, becomes 310.
  for (int left : {249, 250}) {
    game.MoveBoardTo(left, geometry().BoardTop());
    EXPECT_EQ(geometry().FaceX(), 312) << left;
  }
  // One more than the height, because the window's bottom row is inclusive: 478 + 1 = 479 for 24
  // rows.
  EXPECT_EQ(game.pictures().DragBarV[0].height, geometry().WindowHeight() + 1);
  Board(30, 24, 10);
  EXPECT_EQ(game.pictures().DragBarV[0].height, 479);
  EXPECT_EQ(game.pictures().DragBarH[0].width, 498);
}

TEST_F(BoardTest, TheNewWindowPixelForPixel) {
  const struct {
    int columns, rows;
    const char* name;
  } cases[] = {{9, 9, "window-9x9"}, {30, 24, "window-30x24"}};
  for (const auto& c : cases) {
    Board(c.columns, c.rows, 10);
    EXPECT_EQ(testing_support::CompareWithReference(machine, c.name), "");
  }
}

TEST_F(BoardTest, ANewGameResetsEverything) {
  Board(9, 9, 10);
  // The flag and the click change the counter, the clock and the cells, so that the new game has
  // something to undo.
  Flag(0, 0);
  Click(4, 4);
  EXPECT_EQ(board().MinesPlaced(), true);
  game.NewGame();
  EXPECT_EQ(board().State(), veska::GameState::Idle);
  EXPECT_EQ(board().MinesLeft(), 10);
  EXPECT_EQ(game.timer().ElapsedSeconds(), 0);
  EXPECT_EQ(game.timer().Running(), false);
  EXPECT_EQ(machine.PeriodicState(), platform::EventState::Off);
  // Runs to 9, one past the last cell, so the guard cells on the right and at the bottom are
  // checked as well.
  for (int c = 0; c <= 9; ++c) {
    for (int r = 0; r <= 9; ++r) {
      EXPECT_EQ(board().StateOf(c, r), veska::CellState::Covered);
      EXPECT_EQ(board().Value(c, r), 0);
    }
  }
  EXPECT_EQ(SecondsShown(), "000");
  EXPECT_EQ(MinesShown(), "010");
}

TEST_F(BoardTest, LayMinesNeverUnderTheReleasedCellAndHalfAsOftenAtTheEdges) {
  Board(9, 9, 64);
  std::array<int, 9> columnCount{};
  for (int round = 0; round < 200; ++round) {
    game.NewGame();
    // With 64 mines for the 80 cells other than (4, 4), many draws hit a cell already mined and
    // have to be repeated; the count below shows that no mine is lost that way.
    game.LayMines(4, 4);
    int mines = 0;
    for (int c = 0; c < 9; ++c) {
      for (int r = 0; r < 9; ++r) {
        if (board().Value(c, r) != veska::kMine) continue;
        ++mines;
        ++columnCount[static_cast<size_t>(c)];
      }
    }
    ASSERT_EQ(mines, 64);
    ASSERT_NE(board().Value(4, 4), veska::kMine);
  }
  // Draws land in 0 and 8 half as often; with 64 of 80 cells mined the
  // counts are bent by the refusals, so test the plain draws instead.
  std::array<int, 9> draws{};
  // An inner column is hit by a stretch of length 1 out of 8, columns 0 and 8 by half of that:
  // 80000 / 8 = 10000 draws against 5000. The margins are more than four standard deviations,
  // which are about 94 and 68 draws.
  for (int i = 0; i < 80000; ++i) ++draws[static_cast<size_t>(veska::RoundHalfEven(machine.Random() * 8))];
  for (int c = 1; c < 8; ++c) EXPECT_NEAR(draws[static_cast<size_t>(c)], 10000, 400) << c;
  EXPECT_NEAR(draws[0], 5000, 300);
  EXPECT_NEAR(draws[8], 5000, 300);
}

TEST_F(BoardTest, CountsAroundMinesStayOffTheBoardInTheGuardCells) {
  Board(9, 9, 10);
  Mines({"*.......*", ".........", ".........", ".........", ".........", ".........", ".........", ".........",
         "*.......*"});
  // Each corner mine adds one to all its eight neighbours, on the board or not, so the ring of
  // cells at -1 and 9 must exist to take the counts.
  EXPECT_EQ(board().Value(-1, -1), 1);
  EXPECT_EQ(board().Value(9, 9), 1);
  EXPECT_EQ(board().Value(1, 1), 1);
  EXPECT_EQ(board().Value(4, 4), 0);
  game.NewGame();
  EXPECT_EQ(board().Value(9, 9), 0) << "the right and bottom guards are cleared too";
}

TEST_F(BoardTest, FirstReleaseLaysMinesStartsTheClockAndShowsOne) {
  Board(9, 9, 10);
  MoveTo(CellX(3), CellY(3));
  Pass();
  Press();
  Pass();
  EXPECT_EQ(board().State(), veska::GameState::Pressing);
  Release();
  Pass();
  EXPECT_EQ(board().MinesPlaced(), true);
  EXPECT_NE(board().Value(3, 3), veska::kMine);
  EXPECT_EQ(board().StateOf(3, 3), veska::CellState::Open);
  // The release itself counts the first second, so the display reads 001 before a timer event is
  // due.
  EXPECT_EQ(SecondsShown(), "001");
  EXPECT_EQ(machine.PeriodicState(), platform::EventState::On);
}

TEST_F(BoardTest, APressReleasedOutsideTheBoardLaysNothing) {
  Board(9, 9, 10);
  MoveTo(CellX(3), CellY(3));
  Pass();
  Press();
  Pass();
  MoveTo(geometry().BoardLeft() - 5, geometry().BoardTop() + 20);
  Pass();
  Release();
  Pass();
  EXPECT_EQ(board().MinesPlaced(), false);
  EXPECT_EQ(board().State(), veska::GameState::Idle);
  EXPECT_EQ(game.timer().Running(), false);
  EXPECT_EQ(board().StateOf(3, 3), veska::CellState::Covered);
  // The pressed look was taken back: the cell shows its covered picture.
  EXPECT_EQ(machine.Screen16().Get(Corner(3, 3).x + 1, Corner(3, 3).y + 1), veska::kWhite);
}

TEST_F(BoardTest, FloodOpensOnlyAcrossSidesAndStopsAtNumbers) {
  Board(9, 9, 10);
  // Two empty areas meeting only at a corner, with numbers around.
  Mines({"....*....", "....*....", "....*....", "....*....", "*****....", ".........", ".........", ".........",
         "........."});
  PressedAt(0, 0);
  game.ReleaseOnBoard();
  // Each entry is a cell's value and its state: o for open, a dot for covered. The 5 at (3, 3)
  // opens although it touches the empty area only at the corner of (2, 2), so an empty cell opens
  // the numbers at its corners too. The mines keep the reveal out of the right side and the
  // bottom.
  EXPECT_EQ(Cells(),
            "0o 0o 0o 2o *. 2. 0. 0. 0.\n"
            "0o 0o 0o 3o *. 3. 0. 0. 0.\n"
            "0o 0o 0o 3o *. 3. 0. 0. 0.\n"
            "2o 3o 3o 5o *. 3. 0. 0. 0.\n"
            "*. *. *. *. *. 2. 0. 0. 0.\n"
            "2. 3. 3. 3. 2. 1. 0. 0. 0.\n"
            "0. 0. 0. 0. 0. 0. 0. 0. 0.\n"
            "0. 0. 0. 0. 0. 0. 0. 0. 0.\n"
            "0. 0. 0. 0. 0. 0. 0. 0. 0.\n");
}

TEST_F(BoardTest, FloodPassesAFlaggedEmptyCellWithoutOpeningIt) {
  Board(9, 9, 10);
  Mines({"*........", ".........", ".........", ".........", ".........", ".........", ".........", ".........",
         "........*"});
  // No mine lies at (4, 4), so this flag is wrong, yet it lowers the counter to 9. The reveal must
  // neither open the cell nor give the flag back.
  Flag(4, 4);
  EXPECT_EQ(board().MinesLeft(), 9);
  PressedAt(8, 0);
  game.ReleaseOnBoard();
  EXPECT_EQ(board().StateOf(4, 4), veska::CellState::Flagged) << "flagged and covered";
  EXPECT_EQ(board().StateOf(0, 8), veska::CellState::Open) << "the area on the other side of it opened";
  EXPECT_EQ(board().StateOf(1, 1), veska::CellState::Open);
  EXPECT_EQ(board().MinesLeft(), 9);
}

TEST_F(BoardTest, NumbersNextOnlyToAFlaggedEmptyCellStayCovered) {
  Board(9, 9, 10);
  // Column 4 is a wall of mines with one gap, (4, 7), a number cell, and the
  // gap is flagged. The reveal from (0, 0) opens the left side but leaves the
  // flagged gap as it is, so nothing on the right side is reached.
  Mines({"....*....", "....*....", "....*....", "....*....", "....*....", "....*....", "....*....", ".........",
         "....*...."});
  Flag(4, 7);
  PressedAt(0, 0);
  game.ReleaseOnBoard();
  EXPECT_EQ(board().Value(4, 7), 2);
  EXPECT_EQ(board().StateOf(4, 7), veska::CellState::Flagged);
  EXPECT_EQ(board().StateOf(5, 0), veska::CellState::Covered) << "the right side stays covered";
  EXPECT_EQ(board().StateOf(3, 7), veska::CellState::Open);
}

TEST_F(BoardTest, TheScratchAreaIsRestoredExactlyAndGreyComesBack) {
  for (int left : {248, 13}) {
    Board(30, 24, 10);
    game.MoveBoardTo(left, geometry().BoardTop());
    game.NewGame();
    // With one mine on the 30x24 board, a single release opens the other 719 cells, down to the
    // far corner (29, 23).
    Mines({"*"});
    // Something under both scratch places to restore.
    for (int x = 0; x < 40; ++x) {
      for (int y = 0; y < 30; ++y) {
        machine.Screen16().Set(x, y, static_cast<uint8_t>((x + y) % 16));
        machine.Screen16().Set(600 + x % 40, y, static_cast<uint8_t>((x * y) % 16));
      }
    }
    std::vector<uint8_t> before(machine.Screen16().Pixels(), machine.Screen16().Pixels() + 640 * 30);
    PressedAt(20, 20);
    game.ReleaseOnBoard();
    std::vector<uint8_t> after(machine.Screen16().Pixels(), machine.Screen16().Pixels() + 640 * 30);
    if (left == 248) {
      EXPECT_EQ(before, after) << "boardLeft " << left;
    } else {
      // The window covers the top rows from x 0 now; the scratch lies at 600.
      for (int y = 0; y < 26; ++y) {
        for (int x = 600; x < 631; ++x) {
          ASSERT_EQ(after[static_cast<size_t>(y * 640 + x)], before[static_cast<size_t>(y * 640 + x)]) << x << "," << y;
        }
      }
    }
    EXPECT_EQ(game.screen().DrawingOffset(), 0);
    EXPECT_EQ(machine.Screen16().Palette(7), (platform::Rgb6{32, 32, 32}));
    EXPECT_EQ(board().StateOf(29, 23), veska::CellState::Open);
  }
}

TEST_F(BoardTest, ATickDuringTheShiftedFloodDrawsTheCounterAtItsPlace) {
  Board(30, 24, 10);
  game.MoveBoardTo(13, geometry().BoardTop());
  game.NewGame();
  Mines({"*"});
  // The mines were laid by hand, so the release is not one that lays them and starts the clock;
  // the test has to start it. The second that passes makes one event due: 41 + 1 = 42.
  game.timer().Start();
  game.timer().Add(41);
  machine.AdvanceMicros(1'000'000);  // the event is due at the next safe point
  std::vector<uint8_t> right(machine.Screen16().Pixels(), machine.Screen16().Pixels() + 640 * 480);
  game.board().Press();
  MoveTo(CellX(20), CellY(20));
  game.ReleaseOnBoard();
  EXPECT_EQ(game.timer().ElapsedSeconds(), 42);
  EXPECT_EQ(SecondsShown(), "042");
  // Right of the window (where the shifted drawing goes) the screen is as it
  // was before the release: the tick drew nothing there, and the reveal's
  // scratch was put back.
  const uint8_t* now = machine.Screen16().Pixels();
  for (int y = 0; y < 480; ++y) {
    for (int x = geometry().WindowRight() + 1; x < 640; ++x) {
      ASSERT_EQ(now[y * 640 + x], right[static_cast<size_t>(y * 640 + x)]) << x << "," << y;
    }
  }
}

TEST_F(BoardTest, LossShowsMinesCrossesAndTheHitMine) {
  Board(9, 9, 3);
  Mines({"*.*......", ".........", "......*..", ".........", ".........", ".........", ".........", ".........",
         "........."});
  Flag(0, 0);  // right
  Flag(5, 5);  // wrong
  game.timer().Start();
  Click(6, 2);
  EXPECT_EQ(board().State(), veska::GameState::Lost);
  EXPECT_EQ(board().Value(6, 2), veska::kHitMine);
  EXPECT_EQ(game.timer().Running(), false);
  // Three mines less two flags, whether right or wrong, leave 1.
  EXPECT_EQ(MinesShown(), "001");
  EXPECT_EQ(board().StateOf(0, 0), veska::CellState::Open);
  EXPECT_EQ(board().StateOf(2, 0), veska::CellState::Open);
  EXPECT_EQ(board().StateOf(1, 1), veska::CellState::Covered) << "covered cells without mines stay covered";
  const veska::Point at55 = Corner(5, 5);
  EXPECT_EQ(machine.Screen16().Get(at55.x + 1, at55.y + 1), veska::kRed) << "the red cross";
  // With the pixel before, this checks the upper ends of both arms of the cross.
  EXPECT_EQ(machine.Screen16().Get(at55.x + 15, at55.y + 1), veska::kRed);
  const int x00 = geometry().BoardLeft(), y00 = geometry().BoardTop();
  EXPECT_EQ(machine.Screen16().Get(x00 + 1, y00 + 1), veska::kLightGrey) << "a right flag is a plain mine";
  EXPECT_EQ(machine.Screen16().Get(Corner(6, 2).x + 1, Corner(6, 2).y + 1), veska::kRed) << "on red";
  EXPECT_EQ(testing_support::CompareWithReference(machine, "lost-9x9"), "");
  Flag(1, 1);
  EXPECT_EQ(board().StateOf(1, 1), veska::CellState::Covered) << "no flags after a loss";
}

TEST_F(BoardTest, WinFlagsEveryMineAndKeepsTheMinesCounter) {
  Board(9, 9, 10);
  Mines({"*********", ".........", ".........", ".........", ".........", ".........", ".........", ".........",
         "........*"});
  for (int c : {0, 1, 2, 3}) Flag(c, 0);
  EXPECT_EQ(MinesShown(), "006");
  // The cell is empty and the empty area reaches the border of every number, so this one click
  // opens all 71 safe cells and wins. Four of the ten mines are flagged by then; the win flags the
  // other six without moving the counter from 6.
  Click(5, 6);
  EXPECT_EQ(board().State(), veska::GameState::Won);
  EXPECT_EQ(MinesShown(), "006");
  for (int c = 0; c < 9; ++c) EXPECT_EQ(board().StateOf(c, 0), veska::CellState::Flagged);
  EXPECT_EQ(board().StateOf(8, 8), veska::CellState::Flagged);
  EXPECT_EQ(game.timer().Running(), false);
  EXPECT_EQ(testing_support::CompareWithReference(machine, "won-9x9"), "");
}

TEST_F(BoardTest, MoreFlagsThanMinesCountBelowZero) {
  Board(9, 9, 10);
  // Twelve flags on nine columns fill row 0 and three cells of row 1. The board then holds 10 - 12
  // = -2, which the display shows without its sign.
  for (int i = 0; i < 12; ++i) Flag(i % 9, i / 9);
  EXPECT_EQ(board().MinesLeft(), -2);
  EXPECT_EQ(MinesShown(), "002");
  Flag(0, 0);
  EXPECT_EQ(board().MinesLeft(), -1);
  Click(8, 8);
  Flag(8, 8);
  EXPECT_EQ(board().MinesLeft(), -1) << "an open cell takes no flag";
}

TEST_F(BoardTest, TheClockCountsHoldsAndStopsAt999) {
  Board(9, 9, 10);
  Click(4, 4);
  // The mines are random here; had the click ended the game, the clock would no longer run.
  ASSERT_EQ(board().State(), veska::GameState::Idle);
  for (int i = 0; i < 10'000; ++i) Pass();  // 10 s of passes
  EXPECT_EQ(game.timer().ElapsedSeconds(), 11) << "1 at the release, then one every 18 ticks (0.99 s)";
  EXPECT_EQ(SecondsShown(), "011");
  game.timer().Hold();
  for (int i = 0; i < 3'000; ++i) Pass();
  EXPECT_EQ(game.timer().ElapsedSeconds(), 11);
  game.timer().Resume();
  // Three seconds on hold are about three events, but only one is kept, so 11 becomes 12 and not
  // 14.
  EXPECT_EQ(game.timer().ElapsedSeconds(), 12) << "one remembered event";
  game.timer().Stop();
  for (int i = 0; i < 3'000; ++i) Pass();
  EXPECT_EQ(game.timer().ElapsedSeconds(), 12);
  // Adding 986 makes 998: the first tick reaches 999 and the second must leave it there.
  game.timer().Add(998 - 12);
  game.TimerTick();
  game.TimerTick();
  EXPECT_EQ(game.timer().ElapsedSeconds(), 999);
  EXPECT_EQ(SecondsShown(), "999");
}

// The text is the last three digits without the sign, so 1234 loses its thousand. The lowest
// 16-bit value, -32768, has no positive counterpart in 16 bits, so dropping its sign needs a wider
// type.
TEST(Counter, Text) {
  EXPECT_EQ(veska::CounterText(10), "010");
  EXPECT_EQ(veska::CounterText(0), "000");
  EXPECT_EQ(veska::CounterText(-2), "002");
  EXPECT_EQ(veska::CounterText(999), "999");
  EXPECT_EQ(veska::CounterText(1234), "234");
  EXPECT_EQ(veska::CounterText(-32768), "768");
}
