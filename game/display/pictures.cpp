#include "game/display/pictures.h"
#include "game/display/colours.h"

#include <charconv>
#include <string>

namespace veska {

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return 0;
}

// One picture row of colour digits, digit k to (x0 + k, y).
void DrawRow(Screen& screen, std::string_view row, int x0, int y) {
  for (size_t k = 0; k < row.size(); ++k) screen.SetPixel(x0 + static_cast<int>(k), y, HexDigit(row[k]));
}

void DrawRows(Screen& screen, DataList& data, int count, int x0, int y0) {
  for (int r = 0; r < count; ++r) DrawRow(screen, data.Next(), x0, y0 + r);
}

// Every pixel of the w x h corner area of colour `from` becomes `to`,
// column by column.
void Recolour(Screen& screen, int w, int h, int from, int to) {
  for (int x = 0; x < w; ++x) {
    for (int y = 0; y < h; ++y) {
      if (screen.ReadPixel(x, y) == from) screen.SetPixel(x, y, to);
    }
  }
}

// A square picture from the data list saved as it is drawn, and saved again
// with its colour `from` made `to`.
void SaveWithRecoloured(Screen& screen, DataList& data, int size, int from, int to, ImageBuffer& drawn,
                        size_t drawnSlot, ImageBuffer& recoloured, size_t recolouredSlot) {
  DrawRows(screen, data, size, 0, 0);
  screen.SaveRect(0, 0, size - 1, size - 1, drawn, drawnSlot);
  Recolour(screen, size, size, from, to);
  screen.SaveRect(0, 0, size - 1, size - 1, recoloured, recolouredSlot);
}

template <typename T>
T ParseItem(std::string_view item, int base) {
  unsigned value = 0;
  std::from_chars(item.data(), item.data() + item.size(), value, base);
  return static_cast<T>(value);
}

}  // namespace

void BuildPictures(Screen& screen, DataList& data, Font& font, Pictures& p) {
  // All black while the corner is drawn on.
  for (int i = 0; i < 16; ++i) screen.SetPaletteEntry(i, 0, 0, 0);

  // The covered cell.
  screen.FillBox(0, 0, 14, 14, kLightGrey);
  screen.DrawLine(2, 0, 12, 0, kWhite, kSolid);
  screen.DrawLine(2, 1, 9, 1, kWhite, kSolid);
  screen.DrawLine(0, 0, 0, 14, kWhite, kSolid);
  screen.DrawLine(1, 0, 1, 14, kWhite, kSolid);
  screen.DrawLine(14, 0, 14, 14, kDarkGrey, kSolid);
  screen.DrawLine(13, 1, 13, 14, kDarkGrey, kSolid);
  screen.DrawLine(12, 2, 12, 14, kDarkGrey, kSolid);
  screen.DrawLine(1, 14, 14, 14, kDarkGrey, kSolid);
  screen.SaveRect(0, 0, 14, 14, p.CellPictures, 0);

  // The flag over it.
  DrawRows(screen, data, 10, 3, 3);
  screen.SaveRect(0, 0, 14, 14, p.CellPictures, 1);

  // The font.
  for (int c = 0; c < 256; ++c) {
    for (int r = 0; r < 8; ++r)
      font[static_cast<size_t>(r)][static_cast<size_t>(c)] = ParseItem<uint16_t>(data.Next(), 16);
  }

  // The mine, and the hit mine on red.
  SaveWithRecoloured(screen, data, 13, kLightGrey, kRed, p.MinePicture, 0, p.HitMinePicture, 0);

  // The four faces.
  for (size_t f = 0; f < 4; ++f) {
    DrawRows(screen, data, 19, 0, 0);
    screen.SaveRect(0, 0, 18, 18, p.FacePictures, f);
  }

  // The icon, and its inactive form on grey.
  SaveWithRecoloured(screen, data, 18, kDarkBlue, kGrey, p.IconPictures, 0, p.IconPictures, 1);

  // The close button, raised and pressed.
  for (size_t s = 0; s < 2; ++s) {
    DrawRows(screen, data, 14, 0, 0);
    screen.SaveRect(0, 0, 14, 13, p.ClosePictures, s);
  }

  // The game's palette.
  int palette[48];
  for (int& v : palette) v = ParseItem<int>(data.Next(), 10);
  screen.LoadPalette(palette);

  // The empty desktop.
  screen.FillBox(0, 0, 639, 479, kDesktop);
}

}  // namespace veska
