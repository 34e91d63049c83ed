#pragma once
// A game on the headless machine, driven call by call.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/display/colours.h"
#include "game/play/game.h"
#include "game/queries.h"
#include "platform/headless/headless_machine.h"
#include "tests/support/reference_pictures.h"
#include "tests/support/support.h"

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
    game.UseSettings({3, static_cast<int16_t>(columns), static_cast<int16_t>(rows), static_cast<int16_t>(mines)});
    game.PlaceWindow();
    game.NewGame();
  }

  // Lays the mines of a picture ('*' a mine, anything else none); the
  // board counts the neighbours and takes its mines as laid.
  void Mines(const std::vector<std::string>& rows) {
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
      for (int c = 0; c < static_cast<int>(rows[r].size()); ++c) {
        if (rows[r][c] == '*') game.board().PlaceMine(c, r);
      }
    }
  }

  const veska::Board& board() const { return game.board(); }
  const veska::WindowGeometry& geometry() const { return game.geometry(); }
  // A cell's corner on the screen, and its middle.
  veska::Point Corner(int c, int r) const {
    return veska::layout::CellCorner(geometry().BoardLeft(), geometry().BoardTop(), c, r);
  }
  int CellX(int c) const { return Corner(c, 0).x + 8; }
  int CellY(int r) const { return Corner(0, r).y + 8; }
  // The game in the middle of a press with the mouse read at the cell;
  // ReleaseOnBoard then opens it.
  void PressedAt(int c, int r) {
    game.board().Press();
    MoveTo(CellX(c), CellY(r));
    game.input().MouseRead();
  }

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
  std::string Cells() const { return veska::BoardText(game); }

  // What a counter shows: the digits that match the pixels at (x, y), the
  // red copy one pixel right and down of the dark red one.
  std::string CounterAt(int x, int y) {
    std::string shown;
    for (int k = 0; k < 3; ++k) {
      char found = '?';
      for (char d = '0'; d <= '9'; ++d) {
        bool all = true;
        for (int r = 0; r < 8 && all; ++r) {
          const uint16_t row = game.font()[static_cast<size_t>(r)][static_cast<unsigned char>(d)];
          for (int b = 0; b < 8 && all; ++b) {
            const bool on = (row >> (15 - b)) & 1;
            if (on && machine.Screen16().Get(x + 1 + 8 * k + b, y + 1 + r) != veska::kRed) all = false;
            if (!on && machine.Screen16().Get(x + 1 + 8 * k + b, y + 1 + r) == veska::kRed) all = false;
          }
        }
        if (all) found = d;
      }
      shown += found;
    }
    return shown;
  }
  std::string MinesShown() {
    const veska::Rect box = veska::layout::MineCounter(geometry().BoardLeft(), geometry().BoardTop());
    return CounterAt(box.x1, box.y1);
  }
  std::string SecondsShown() {
    const veska::Rect box = veska::layout::TimeCounter(geometry().BoardTop(), geometry().BoardRight());
    return CounterAt(box.x1, box.y1);
  }

  testing_support::TempDir dir;
  platform::HeadlessMachine machine;
  veska::Game game;
};
