#pragma once
// Where the parts of the game's window are, worked out from the board's
// corner: the one place both the drawing and the hit tests read. Every
// rectangle includes both corners; L, T, R, B stand for boardLeft,
// boardTop, boardRight and boardBottom.
#include "game/display/rounding.h"

namespace veska {

struct Point {
  int x, y;
};

struct Rect {
  int x1, y1, x2, y2;
  constexpr bool Contains(int x, int y) const { return x1 <= x && x <= x2 && y1 <= y && y <= y2; }
};

namespace layout {

// A cell is 16 pixels square, its grid line included; cell (c, r) has its
// corner at (L + 16c, T + 16r).
constexpr int kCell = 16;
constexpr Point CellCorner(int L, int T, int c, int r) { return {L + kCell * c, T + kCell * r}; }
// In a cell, from its corner: the covered picture, the mine picture and
// the number's text; the open cell's fill spans 1..15.
constexpr int kCellPicture = 1, kCellMine = 2, kCellNumber = 5, kCellFillEnd = 15;

// The window's frame around the board: the title bar, the menu and the
// counters above it, a border on the other sides.
constexpr int kFrameTop = 84, kFrameLeft = 13, kFrameRight = 10, kFrameBottom = 10;

// The face button's picture, centred over the board.
inline Point Face(int L, int T, int R) { return {RoundHalfEven(L + (R - L - 19) / 2.0), T - 36}; }

// The two counters: what is cleared before a new value is drawn, and where
// the value's dark red shadow goes (the red digits one pixel right and
// down of it).
constexpr Rect MineCounter(int L, int T) { return {L + 10, T - 30, L + 37, T - 19}; }
constexpr Rect TimeCounter(int T, int R) { return {R - 35, T - 30, R - 5, T - 19}; }
constexpr Point CounterText(const Rect& counter) { return {counter.x1, counter.y1}; }

// The title bar as drawn, its text, the icon at its left and the close
// button at its right (pictures put with their top-left corner there).
constexpr Rect TitleBar(int L, int T, int R) { return {L - 13, T - 84, R + 10, T - 67}; }
constexpr Point TitleText(int L, int T) { return {L + 8, T - 79}; }
constexpr Point Icon(int L, int T) { return {L - 12, T - 84}; }
constexpr Point CloseButton(int T, int R) { return {R - 6, T - 82}; }

// Where a press drags the window, and where it arms the close button: the
// close button's area is 16x15 though its picture is 15x14, and the column
// R - 7 between them belongs to neither.
constexpr Rect TitleBarHit(int L, int T, int R) { return {L - 12, T - 83, R - 8, T - 67}; }
constexpr Rect CloseButtonHit(int T, int R) { return {R - 6, T - 82, R + 9, T - 68}; }

// The face button's area, 20x20 from its picture's corner though the
// picture is 19x19.
constexpr Rect FaceHit(int faceX, int faceY) { return {faceX, faceY, faceX + 19, faceY + 19}; }

// The menu bar and its three items, numbered 1 to 3.
constexpr Rect MenuBar(int L, int T, int R) { return {L - 13, T - 66, R + 10, T - 54}; }
struct MenuItemLayout {
  Rect hit;    // where the pointer highlights it
  Rect box;    // what its highlight fills
  Point text;  // where its text starts
  const char* label;
};
constexpr MenuItemLayout MenuItem(int item, int L, int T) {
  switch (item) {
    case 1: return {{L - 11, T - 63, L + 35, T - 54}, {L - 13, T - 66, L + 35, T - 54}, {L - 12, T - 63}, " Novo "};
    case 2: return {{L + 36, T - 63, L + 91, T - 54}, {L + 36, T - 66, L + 91, T - 54}, {L + 36, T - 63}, " Mudar "};
    default:
      return {{L + 92, T - 63, L + 154, T - 54}, {L + 92, T - 66, L + 154, T - 54}, {L + 92, T - 63}, " Record "};
  }
}
constexpr int kMenuItems = 3;

}  // namespace layout
}  // namespace veska
