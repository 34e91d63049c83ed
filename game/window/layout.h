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
// The screen's last column and row.
constexpr int kScreenRight = 639, kScreenBottom = 479;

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

// The menu bar and its three items, numbered 1 to 3 (0: none).
constexpr int kMenuNew = 1, kMenuSettings = 2, kMenuBestTimes = 3;
constexpr Rect MenuBar(int L, int T, int R) { return {L - 13, T - 66, R + 10, T - 54}; }
struct MenuItemLayout {
  Rect hit;    // where the pointer highlights it
  Rect box;    // what its highlight fills
  Point text;  // where its text starts
  const char* label;
};
constexpr MenuItemLayout MenuItem(int item, int L, int T) {
  switch (item) {
    case kMenuNew:
      return {{L - 11, T - 63, L + 35, T - 54}, {L - 13, T - 66, L + 35, T - 54}, {L - 12, T - 63}, " Novo "};
    case kMenuSettings:
      return {{L + 36, T - 63, L + 91, T - 54}, {L + 36, T - 66, L + 91, T - 54}, {L + 36, T - 63}, " Mudar "};
    default:
      return {{L + 92, T - 63, L + 154, T - 54}, {L + 92, T - 66, L + 154, T - 54}, {L + 92, T - 63}, " Record "};
  }
}
constexpr int kMenuItems = 3;

// ---- The dialogs. Every place below is worked out from the dialog's own
// rectangle d; the dialogs open at fixed places on the screen.
constexpr Rect kBestTimesDialog{200, 180, 480, 282};
constexpr Rect kSettingsDialog{250, 180, 430, 320};
constexpr Rect kNewRecordDialog{250, 180, 430, 320};

// The frame every dialog has: a dark blue title bar with its text, white
// and dark grey edges, and the close button (not on the new-record dialog).
constexpr Rect DialogTitleBar(const Rect& d) { return {d.x1, d.y1, d.x2, d.y1 + 17}; }
constexpr Rect DialogBody(const Rect& d) { return {d.x1 + 3, d.y1 + 22, d.x2, d.y2}; }
constexpr Point DialogTitle(const Rect& d, int titleX) { return {d.x1 + titleX, d.y1 + 5}; }
constexpr Point DialogClose(const Rect& d) { return {d.x2 - 16, d.y1 + 2}; }
// Where a press arms the dialog's close button: its picture less the
// picture's right and bottom edge.
constexpr Rect DialogCloseHit(const Rect& d) { return {d.x2 - 16, d.y1 + 2, d.x2 - 2, d.y1 + 16}; }

// Best times: a table of three rows under a heading row.
struct BestTimesColumn {
  const char* heading;
  int headingX;  // from d.x1
};
constexpr int kBestTimesHeadingY = 29;           // from d.y1; the heading's grey shadow, black one pixel off
constexpr int kBestTimesRowY[3] = {48, 66, 83};  // from d.y1
constexpr int kBestTimesLevelX[3] = {17, 17, 9};
constexpr int kBestTimesTimeX = 72, kBestTimesTimeWidth = 45;  // a time is centred in its column
constexpr int kBestTimesNameX = 121;
constexpr Rect BestTimesGrid(const Rect& d) { return {d.x1 + 5, d.y1 + 25, d.x1 + 275, d.y1 + 96}; }
constexpr int kBestTimesRowLines[3] = {42, 60, 78};  // from d.y1, across the grid
constexpr int kBestTimesColumnLines[2] = {65, 116};  // from d.x1, down to the grid's last row but one

// Settings: four levels with a radio button each, then three fields.
constexpr Point LevelLabel(const Rect& d, int level) { return {d.x1 + 25, d.y1 + 30 + 15 * level}; }
constexpr Point RadioCentre(const Rect& d, int level) { return {d.x1 + 14, d.y1 + 34 + 15 * level}; }
constexpr int kRadioInner = 4, kRadioOuter = 5;  // the ring's two circles
// Where a press chooses a level: its radio button and label.
constexpr Rect LevelHit(const Rect& d, int level) {
  return {d.x1 + 10, d.y1 + 30 + 15 * level, d.x1 + 78, d.y1 + 38 + 15 * level};
}
constexpr Point FieldHeadings(const Rect& d) { return {d.x1 + 10, d.y1 + 97}; }
constexpr int kLevels = 4;
// The fields 1 rows, 2 columns, 3 mines (0 is no field: the focus is on
// none of them). x values are from d.x1.
struct SettingsField {
  int left, right;            // the white interior
  int textX;                  // the digits
  int frameLeft, frameRight;  // the dotted focus frame
  int hitLeft, hitRight;      // where a press focuses it
};
// The press areas overlap: a press between 53 and 55 is in the rows and
// the columns field's areas both, and focuses the columns field.
constexpr SettingsField kSettingsFields[4] = {
    {0, 0, 0, 0, 0, 0, 0},
    {12, 52, 15, 10, 55, 13, 55},
    {72, 112, 76, 70, 115, 53, 115},
    {129, 169, 133, 127, 172, 130, 172},
};
constexpr int kFieldTop = 112, kFieldBottom = 127, kFieldTextY = 115;  // from d.y1
constexpr int kFieldFrameTop = 109, kFieldFrameBottom = 130;
constexpr int kFieldHitTop = 113, kFieldHitBottom = 126;
constexpr int kFields = 3;

// New record: four lines of text, the name's field and the OK button.
constexpr int kRecordTextX = 7;  // from d.x1
constexpr int kRecordLineY[4] = {27, 39, 51, 69};
constexpr Rect NameField(const Rect& d) { return {d.x1 + 12, d.y1 + 82, d.x2 - 13, d.y1 + 97}; }
constexpr Rect NameClear(const Rect& d) { return {d.x1 + 13, d.y1 + 83, d.x2 - 14, d.y1 + 96}; }
constexpr Point NameText(const Rect& d) { return {d.x1 + 15, d.y1 + 86}; }
// The OK button, 61x21 and centred; its area is the whole button.
constexpr Rect OkButton(const Rect& d) {
  return {d.x1 + (d.x2 - d.x1) / 2 - 30, d.y1 + 108, d.x1 + (d.x2 - d.x1) / 2 + 30, d.y1 + 128};
}
// Its text, one pixel right and down while pressed.
constexpr Point OkText(const Rect& ok, bool pressed) {
  return {ok.x1 + (pressed ? 23 : 22), ok.y1 + (pressed ? 8 : 7)};
}

}  // namespace layout
}  // namespace veska
