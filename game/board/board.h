#pragma once
// The board model: the cells with their mines, counts and flags, the mines
// counter, the game's state and the first-click rule. It draws nothing; the
// game draws what a transition changed.
#include <array>
#include <cstdint>
#include <functional>

namespace veska {

// The game's state. Its number is also the face picture that shows it and
// what the headless `state` query prints.
enum class GameState : int16_t { Idle = 0, Pressing = 1, Lost = 2, Won = 3 };

// A cell's state. Flagged is the bitwise complement of Covered, so that a
// flag's toggle is a complement.
enum class CellState : int16_t { Covered = 0, Open = 1, Flagged = -1 };

// What a cell's value holds: the count of mines among its eight neighbours,
// 0..8, or one of these.
constexpr int kMine = 10;
constexpr int kHitMine = 11;  // the mine whose opening lost the game

class Board {
 public:
  static constexpr int kMinColumns = 9, kMinRows = 9, kMaxColumns = 30, kMaxRows = 24;

  // A new game: every cell of a columns x rows board covered and empty, the
  // counter at the mine count, no mines laid yet, the state Idle. The
  // cleared area includes the guard column right of the board and the guard
  // row below it, not the guards left and above (those keep the counts
  // mines next to them gave; nothing reads them).
  void Reset(int columns, int rows, int mineCount);

  // The first-click rule: the mines are laid at the first release on the
  // board, never under the released cell. True when this release is the
  // first; the mines are laid then.
  bool LayMinesOnFirstRelease(int c, int r, const std::function<double()>& random);
  // Lays the board's mines at random, none at (c, r): each mine is drawn as
  // round(random() * (columns - 1)), the same for the rows, drawn again
  // while it falls on a mine or on (c, r). The edges come up half as often.
  void LayMines(int c, int r, const std::function<double()>& random);
  // One mine at (c, r) and its neighbours' counts; the mines count as laid.
  void PlaceMine(int c, int r);

  // A covered cell takes a flag, a flagged one loses it: the counter goes
  // down by one for a flag set and up by one for a flag taken. False (and
  // nothing changes) for an open cell.
  bool ToggleFlag(int c, int r);
  // The left button went down on the board: the face looks surprised.
  void Press() { state_ = GameState::Pressing; }
  // The press ended without opening a cell, or the cell was opened.
  void EndPress() { state_ = GameState::Idle; }
  void Open(int c, int r) { At(states_, c, r) = CellState::Open; }
  // Every cell without a mine is open (the game is won).
  bool AllSafeCellsOpen() const;
  // The mine at (c, r) was opened: every mine opens, that one becomes the
  // hit mine, the game is lost.
  void Lose(int c, int r);
  // Every mine takes a flag (the counter stays as it was), the game is won.
  void Win();

  int Columns() const { return columns_; }
  int Rows() const { return rows_; }
  int MineCount() const { return mineCount_; }
  // Value and state of a cell; the guard cells (column -1 and Columns(),
  // row -1 and Rows()) can be read too.
  int Value(int c, int r) const { return At(values_, c, r); }
  CellState StateOf(int c, int r) const { return At(states_, c, r); }
  bool IsOpen(int c, int r) const { return StateOf(c, r) == CellState::Open; }
  GameState State() const { return state_; }
  // Both buttons act on the board only while the game is not over.
  bool Playable() const { return state_ == GameState::Idle || state_ == GameState::Pressing; }
  int MinesLeft() const { return minesLeft_; }
  bool MinesPlaced() const { return minesPlaced_; }

 private:
  // Column -1..30, row -1..24: the largest board and a guard cell on every
  // side, so that a mine's neighbours can be counted without a bounds test.
  template <typename T>
  using Cells = std::array<T, (kMaxColumns + 2) * (kMaxRows + 2)>;
  template <typename T>
  static T& At(Cells<T>& cells, int c, int r) {
    return cells[static_cast<size_t>((c + 1) * (kMaxRows + 2) + (r + 1))];
  }
  template <typename T>
  static const T& At(const Cells<T>& cells, int c, int r) {
    return cells[static_cast<size_t>((c + 1) * (kMaxRows + 2) + (r + 1))];
  }

  Cells<int16_t> values_{};
  Cells<CellState> states_{};
  int columns_ = 0, rows_ = 0, mineCount_ = 0;
  int minesLeft_ = 0;
  bool minesPlaced_ = false;
  GameState state_ = GameState::Idle;
};

}  // namespace veska
