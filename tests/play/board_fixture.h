#pragma once
// A game on the headless machine, driven call by call.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/play/game.h"
#include "platform/headless/headless_machine.h"
#include "tests/support/reference_pictures.h"
#include "tests/support/support.h"
#include "tools/queries.h"

class BoardTest : public ::testing::Test {
 protected:
  BoardTest() : machine(Options(dir)), game(machine) { game.StartUp(); }

  static platform::HeadlessOptions Options(const testing_support::TempDir& d) {
    platform::HeadlessOptions o;
    o.dir = d.path();
    return o;
  }

  // A new game of this size at its start-up place.
  void Board(int columns, int rows, int mines) {
    game.settings = {3, static_cast<int16_t>(columns), static_cast<int16_t>(rows), static_cast<int16_t>(mines)};
    game.PlaceWindow();
    game.NewGame();
  }

  // Lays the mines of a picture ('*' a mine, anything else none), counts
  // the neighbours and marks the mines placed.
  void Mines(const std::vector<std::string>& rows) {
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
      for (int c = 0; c < static_cast<int>(rows[r].size()); ++c) {
        if (rows[r][c] != '*') continue;
        game.cellValue(c, r) = veska::kMine;
        for (int dc = -1; dc <= 1; ++dc) {
          for (int dr = -1; dr <= 1; ++dr) {
            if (game.cellValue(c + dc, r + dr) < veska::kMine) ++game.cellValue(c + dc, r + dr);
          }
        }
      }
    }
    game.minesPlaced = 1;
  }

  int CellX(int c) const { return game.boardLeft + 16 * c + 8; }
  int CellY(int r) const { return game.boardTop + 16 * r + 8; }

  // A main-loop pass after the machine saw these events.
  void Pass() {
    game.MainLoopPass();
    machine.Idle();
  }
  void MoveTo(int x, int y) { machine.Mouse().MoveTo(x, y); }
  void Press(int button = platform::kLeft) { machine.Mouse().SetButton(button, true); }
  void Release(int button = platform::kLeft) { machine.Mouse().SetButton(button, false); }
  // Press and release on a cell with a pass in between.
  void Click(int c, int r) {
    MoveTo(CellX(c), CellY(r));
    Pass();
    Press();
    Pass();
    Release();
    Pass();
  }
  void Flag(int c, int r) {
    MoveTo(CellX(c), CellY(r));
    Press(platform::kRight);
    Pass();
    Release(platform::kRight);
    Pass();
  }

  // The board as the headless runner shows it: value and state per cell.
  std::string Cells() const { return tools::BoardText(game); }

  // What a counter shows: the digits that match the pixels at (x, y), the
  // red copy one pixel right and down of the dark red one.
  std::string CounterAt(int x, int y) {
    std::string shown;
    for (int k = 0; k < 3; ++k) {
      char found = '?';
      for (char d = '0'; d <= '9'; ++d) {
        bool all = true;
        for (int r = 0; r < 8 && all; ++r) {
          const uint16_t row = game.font[static_cast<size_t>(r)][static_cast<unsigned char>(d)];
          for (int b = 0; b < 8 && all; ++b) {
            const bool on = (row >> (15 - b)) & 1;
            if (on && machine.Screen16().Get(x + 1 + 8 * k + b, y + 1 + r) != 3) all = false;
            if (!on && machine.Screen16().Get(x + 1 + 8 * k + b, y + 1 + r) == 3) all = false;
          }
        }
        if (all) found = d;
      }
      shown += found;
    }
    return shown;
  }
  std::string MinesShown() { return CounterAt(game.boardLeft + 10, game.boardTop - 30); }
  std::string SecondsShown() { return CounterAt(game.boardRight - 35, game.boardTop - 30); }

  testing_support::TempDir dir;
  platform::HeadlessMachine machine;
  veska::Game game;
};
