#pragma once
// Where the parts of the game's window are, worked out from the board's
// corner: the one place both the drawing and the hit tests read. Every
// rectangle includes both corners; L, T, R stand for boardLeft, boardTop
// and boardRight.
namespace veska {

struct Point {
  int x, y;
};

struct Rect {
  int x1, y1, x2, y2;
  constexpr bool Contains(int x, int y) const { return x1 <= x && x <= x2 && y1 <= y && y <= y2; }
};

namespace layout {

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
