#include <gtest/gtest.h>

#include "tests/play/board_fixture.h"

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
    EXPECT_EQ(game.boardLeft, c.boardLeft);
    EXPECT_EQ(game.boardTop, c.boardTop);
    EXPECT_EQ(game.windowLeft, c.windowLeft);
    EXPECT_EQ(game.windowTop, c.windowTop);
    EXPECT_EQ(game.windowRight, c.windowRight);
    EXPECT_EQ(game.windowBottom, c.windowBottom);
    EXPECT_EQ(game.windowWidth, c.windowWidth);
    EXPECT_EQ(game.windowHeight, c.windowHeight);
    EXPECT_EQ(game.faceY, game.boardTop - 36);
  }
  for (int columns = 9; columns <= 30; ++columns) {
    for (int rows = 9; rows <= 24; ++rows) {
      Board(columns, rows, 10);
      ASSERT_EQ(game.faceX, 310) << columns << "x" << rows;
      ASSERT_EQ(game.windowTop + game.windowBottom, 2 * 239) << "the window's vertical middle at 239";
    }
  }
  Board(9, 9, 10);
  for (int left : {249, 250}) {
    game.boardLeft = left;
    game.ComputeGeometry();
    EXPECT_EQ(game.faceX, 312) << left;
  }
  EXPECT_EQ(game.pictures.DragBarV[0].height, game.windowHeight + 1);
  Board(30, 24, 10);
  EXPECT_EQ(game.pictures.DragBarV[0].height, 479);
  EXPECT_EQ(game.pictures.DragBarH[0].width, 498);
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
  Flag(0, 0);
  Click(4, 4);
  EXPECT_EQ(game.minesPlaced, 1);
  game.NewGame();
  EXPECT_EQ(game.gameState, veska::GameIdle);
  EXPECT_EQ(game.minesLeft, 10);
  EXPECT_EQ(game.elapsedSeconds, 0);
  EXPECT_EQ(game.timerRunning, 0);
  EXPECT_EQ(machine.PeriodicState(), platform::EventState::Off);
  for (int c = 0; c <= 9; ++c) {
    for (int r = 0; r <= 9; ++r) {
      EXPECT_EQ(game.cellState(c, r), 0);
      EXPECT_EQ(game.cellValue(c, r), 0);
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
    game.LayMines(4, 4);
    int mines = 0;
    for (int c = 0; c < 9; ++c) {
      for (int r = 0; r < 9; ++r) {
        if (game.cellValue(c, r) != veska::kMine) continue;
        ++mines;
        ++columnCount[static_cast<size_t>(c)];
      }
    }
    ASSERT_EQ(mines, 64);
    ASSERT_NE(game.cellValue(4, 4), veska::kMine);
  }
  // Draws land in 0 and 8 half as often; with 64 of 80 cells mined the
  // counts are bent by the refusals, so test the plain draws instead.
  std::array<int, 9> draws{};
  for (int i = 0; i < 80000; ++i) ++draws[static_cast<size_t>(veska::RoundHalfEven(machine.Random() * 8))];
  for (int c = 1; c < 8; ++c) EXPECT_NEAR(draws[static_cast<size_t>(c)], 10000, 400) << c;
  EXPECT_NEAR(draws[0], 5000, 300);
  EXPECT_NEAR(draws[8], 5000, 300);
}

TEST_F(BoardTest, CountsAroundMinesStayOffTheBoardInTheGuardCells) {
  Board(9, 9, 10);
  Mines({"*.......*", ".........", ".........", ".........", ".........", ".........", ".........", ".........",
         "*.......*"});
  EXPECT_EQ(game.cellValue(-1, -1), 1);
  EXPECT_EQ(game.cellValue(9, 9), 1);
  EXPECT_EQ(game.cellValue(1, 1), 1);
  EXPECT_EQ(game.cellValue(4, 4), 0);
  game.NewGame();
  EXPECT_EQ(game.cellValue(9, 9), 0) << "the right and bottom guards are cleared too";
}

TEST_F(BoardTest, FirstReleaseLaysMinesStartsTheClockAndShowsOne) {
  Board(9, 9, 10);
  MoveTo(CellX(3), CellY(3));
  Pass();
  Press();
  Pass();
  EXPECT_EQ(game.gameState, veska::GamePressing);
  Release();
  Pass();
  EXPECT_EQ(game.minesPlaced, 1);
  EXPECT_NE(game.cellValue(3, 3), veska::kMine);
  EXPECT_EQ(game.cellState(3, 3), 1);
  EXPECT_EQ(SecondsShown(), "001");
  EXPECT_EQ(machine.PeriodicState(), platform::EventState::On);
}

TEST_F(BoardTest, APressReleasedOutsideTheBoardLaysNothing) {
  Board(9, 9, 10);
  MoveTo(CellX(3), CellY(3));
  Pass();
  Press();
  Pass();
  MoveTo(game.boardLeft - 5, game.boardTop + 20);
  Pass();
  Release();
  Pass();
  EXPECT_EQ(game.minesPlaced, 0);
  EXPECT_EQ(game.gameState, veska::GameIdle);
  EXPECT_EQ(game.timerRunning, 0);
  EXPECT_EQ(game.cellState(3, 3), 0);
  // The pressed look was taken back: the cell shows its covered picture.
  EXPECT_EQ(machine.Screen16().Get(game.boardLeft + 16 * 3 + 1, game.boardTop + 16 * 3 + 1), 15);
}

TEST_F(BoardTest, FloodOpensOnlyAcrossSidesAndStopsAtNumbers) {
  Board(9, 9, 10);
  // Two empty areas meeting only at a corner, with numbers around.
  Mines({"....*....", "....*....", "....*....", "....*....", "*****....", ".........", ".........", ".........",
         "........."});
  game.gameState = veska::GamePressing;
  MoveTo(CellX(0), CellY(0));
  game.input.MouseRead();
  game.ReleaseOnBoard();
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
  Flag(4, 4);
  EXPECT_EQ(game.minesLeft, 9);
  game.gameState = veska::GamePressing;
  MoveTo(CellX(8), CellY(0));
  game.input.MouseRead();
  game.ReleaseOnBoard();
  EXPECT_EQ(game.cellState(4, 4), -1) << "flagged and covered";
  EXPECT_EQ(game.cellState(0, 8), 1) << "the area on the other side of it opened";
  EXPECT_EQ(game.cellState(1, 1), 1);
  EXPECT_EQ(game.minesLeft, 9);
}

TEST_F(BoardTest, NumbersNextOnlyToAFlaggedEmptyCellStayCovered) {
  Board(9, 9, 10);
  // Column 4 is a wall of mines with one gap, (4, 7), a number cell, and the
  // gap is flagged. The reveal from (0, 0) opens the left side but leaves the
  // flagged gap as it is, so nothing on the right side is reached.
  Mines({"....*....", "....*....", "....*....", "....*....", "....*....", "....*....", "....*....", ".........",
         "....*...."});
  Flag(4, 7);
  game.gameState = veska::GamePressing;
  MoveTo(CellX(0), CellY(0));
  game.input.MouseRead();
  game.ReleaseOnBoard();
  EXPECT_EQ(game.cellValue(4, 7), 2);
  EXPECT_EQ(game.cellState(4, 7), -1);
  EXPECT_EQ(game.cellState(5, 0), 0) << "the right side stays covered";
  EXPECT_EQ(game.cellState(3, 7), 1);
}

TEST_F(BoardTest, TheScratchAreaIsRestoredExactlyAndGreyComesBack) {
  for (int left : {248, 13}) {
    Board(30, 24, 10);
    game.boardLeft = left;
    game.NewGame();
    Mines({"*"});
    // Something under both scratch places to restore.
    for (int x = 0; x < 40; ++x) {
      for (int y = 0; y < 30; ++y) {
        machine.Screen16().Set(x, y, static_cast<uint8_t>((x + y) % 16));
        machine.Screen16().Set(600 + x % 40, y, static_cast<uint8_t>((x * y) % 16));
      }
    }
    std::vector<uint8_t> before(machine.Screen16().Pixels(), machine.Screen16().Pixels() + 640 * 30);
    game.gameState = veska::GamePressing;
    MoveTo(CellX(20), CellY(20));
    game.input.MouseRead();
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
    EXPECT_EQ(game.screen.DrawingOffset(), 0);
    EXPECT_EQ(machine.Screen16().Palette(7), (platform::Rgb6{32, 32, 32}));
    EXPECT_EQ(game.cellState(29, 23), 1);
  }
}

TEST_F(BoardTest, ATickDuringTheShiftedFloodDrawsTheCounterAtItsPlace) {
  Board(30, 24, 10);
  game.boardLeft = 13;
  game.NewGame();
  Mines({"*"});
  game.timerRunning = 1;
  game.elapsedSeconds = 41;
  game.TimerOn();
  machine.AdvanceMicros(1'000'000);  // the event is due at the next safe point
  std::vector<uint8_t> right(machine.Screen16().Pixels(), machine.Screen16().Pixels() + 640 * 480);
  game.gameState = veska::GamePressing;
  MoveTo(CellX(20), CellY(20));
  game.ReleaseOnBoard();
  EXPECT_EQ(game.elapsedSeconds, 42);
  EXPECT_EQ(SecondsShown(), "042");
  // Right of the window (where the shifted drawing goes) the screen is as it
  // was before the release: the tick drew nothing there, and the reveal's
  // scratch was put back.
  const uint8_t* now = machine.Screen16().Pixels();
  for (int y = 0; y < 480; ++y) {
    for (int x = game.windowRight + 1; x < 640; ++x) {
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
  game.timerRunning = 1;
  Click(6, 2);
  EXPECT_EQ(game.gameState, veska::GameLost);
  EXPECT_EQ(game.cellValue(6, 2), veska::kHitMine);
  EXPECT_EQ(game.timerRunning, 0);
  EXPECT_EQ(MinesShown(), "001");
  EXPECT_EQ(game.cellState(0, 0), 1);
  EXPECT_EQ(game.cellState(2, 0), 1);
  EXPECT_EQ(game.cellState(1, 1), 0) << "covered cells without mines stay covered";
  const int x55 = game.boardLeft + 16 * 5, y55 = game.boardTop + 16 * 5;
  EXPECT_EQ(machine.Screen16().Get(x55 + 1, y55 + 1), 3) << "the red cross";
  EXPECT_EQ(machine.Screen16().Get(x55 + 15, y55 + 1), 3);
  const int x00 = game.boardLeft, y00 = game.boardTop;
  EXPECT_EQ(machine.Screen16().Get(x00 + 1, y00 + 1), 9) << "a right flag is a plain mine";
  EXPECT_EQ(machine.Screen16().Get(game.boardLeft + 16 * 6 + 1, game.boardTop + 16 * 2 + 1), 3) << "on red";
  EXPECT_EQ(testing_support::CompareWithReference(machine, "lost-9x9"), "");
  Flag(1, 1);
  EXPECT_EQ(game.cellState(1, 1), 0) << "no flags after a loss";
}

TEST_F(BoardTest, WinFlagsEveryMineAndKeepsTheMinesCounter) {
  Board(9, 9, 10);
  Mines({"*********", ".........", ".........", ".........", ".........", ".........", ".........", ".........",
         "........*"});
  for (int c : {0, 1, 2, 3}) Flag(c, 0);
  EXPECT_EQ(MinesShown(), "006");
  Click(5, 6);
  EXPECT_EQ(game.gameState, veska::GameWon);
  EXPECT_EQ(MinesShown(), "006");
  for (int c = 0; c < 9; ++c) EXPECT_EQ(game.cellState(c, 0), -1);
  EXPECT_EQ(game.cellState(8, 8), -1);
  EXPECT_EQ(game.timerRunning, 0);
  EXPECT_EQ(testing_support::CompareWithReference(machine, "won-9x9"), "");
}

TEST_F(BoardTest, MoreFlagsThanMinesCountBelowZero) {
  Board(9, 9, 10);
  for (int i = 0; i < 12; ++i) Flag(i % 9, i / 9);
  EXPECT_EQ(game.minesLeft, -2);
  EXPECT_EQ(MinesShown(), "002");
  Flag(0, 0);
  EXPECT_EQ(game.minesLeft, -1);
  Click(8, 8);
  Flag(8, 8);
  EXPECT_EQ(game.minesLeft, -1) << "an open cell takes no flag";
}

TEST_F(BoardTest, TheClockCountsHoldsAndStopsAt999) {
  Board(9, 9, 10);
  Click(4, 4);
  ASSERT_EQ(game.gameState, veska::GameIdle);
  for (int i = 0; i < 10'000; ++i) Pass();  // 10 s of passes
  EXPECT_EQ(game.elapsedSeconds, 11) << "1 at the release, then one every 18 ticks (0.99 s)";
  EXPECT_EQ(SecondsShown(), "011");
  game.TimerHold();
  for (int i = 0; i < 3'000; ++i) Pass();
  EXPECT_EQ(game.elapsedSeconds, 11);
  game.TimerOn();
  EXPECT_EQ(game.elapsedSeconds, 12) << "one remembered event";
  game.TimerOff();
  for (int i = 0; i < 3'000; ++i) Pass();
  EXPECT_EQ(game.elapsedSeconds, 12);
  game.elapsedSeconds = 998;
  game.TimerTick();
  game.TimerTick();
  EXPECT_EQ(game.elapsedSeconds, 999);
  EXPECT_EQ(SecondsShown(), "999");
}

TEST(Counter, Text) {
  EXPECT_EQ(veska::CounterText(10), "010");
  EXPECT_EQ(veska::CounterText(0), "000");
  EXPECT_EQ(veska::CounterText(-2), "002");
  EXPECT_EQ(veska::CounterText(999), "999");
  EXPECT_EQ(veska::CounterText(1234), "234");
  EXPECT_EQ(veska::CounterText(-32768), "768");
}
