/*
 * Draws text on a headless 16-colour screen and compares the pixels with glyph rows written out as
 * bytes. The fixture builds the font together with the pictures and then floods the screen with
 * colour 9, so strokes in another colour stand out. Cell turns an 8x8 area back into eight row
 * bytes, which the tests hold against the expected ones.
 */
#include "game/display/font.h"

#include <gtest/gtest.h>

#include "game/display/pictures.h"
#include "platform/headless/headless_machine.h"

namespace {

class FontTest : public ::testing::Test {
 protected:
  FontTest() {
    screen.EnterGraphicsMode();
    veska::DataList data;
    veska::BuildPictures(screen, data, font, pictures);
    screen.FillBox(0, 0, 639, 479, 9);
  }
  // The rows of the 8x8 cell at (x, y) as bytes, bit 7 the leftmost pixel.
  std::array<int, 8> Cell(int x, int y, int colour) {
    // Column c sets bit 0x80 >> c, so a row whose pixels 2 and 3 have the colour reads 0x30.
    std::array<int, 8> rows{};
    for (int r = 0; r < 8; ++r) {
      for (int c = 0; c < 8; ++c) rows[r] |= machine.Screen16().Get(x + c, y + r) == colour ? (0x80 >> c) : 0;
    }
    return rows;
  }
  // The machine is declared before the screen because the screen is constructed from it.
  platform::HeadlessMachine machine;
  veska::Screen screen{machine};
  veska::Font font{};
  veska::Pictures pictures;
};

}  // namespace

// Codes 0x07 and 0x09 to 0x0D must draw nothing, and 0x1C and 0x1F must give the same glyph as
// 0x1B.
TEST_F(FontTest, GlyphsAsTheRomHoldsThem) {
  const struct {
    unsigned char code;
    std::array<int, 8> rows;
  } cases[] = {
      {0x01, {0x7E, 0x81, 0xA5, 0x81, 0xBD, 0x99, 0x81, 0x7E}},
      {'A', {0x30, 0x78, 0xCC, 0xCC, 0xFC, 0xCC, 0xCC, 0x00}},
      {'_', {0, 0, 0, 0, 0, 0, 0, 0xFF}},
      {'a', {0x00, 0x00, 0x78, 0x0C, 0x7C, 0xCC, 0x76, 0x00}},
      {0x87, {0x00, 0x00, 0x78, 0xC0, 0xC0, 0x78, 0x0C, 0x38}},
      {0x94, {0x00, 0xCC, 0x00, 0x78, 0xCC, 0xCC, 0x78, 0x00}},
      {0xA1, {0x38, 0x00, 0x70, 0x30, 0x30, 0x30, 0x78, 0x00}},
      {0xDB, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
      {0x07, {}},
      {0x09, {}},
      {0x0A, {}},
      {0x0B, {}},
      {0x0C, {}},
      {0x0D, {}},
      {0x1B, {0x00, 0x30, 0x60, 0xFE, 0x60, 0x30, 0x00, 0x00}},
      {0x1C, {0x00, 0x30, 0x60, 0xFE, 0x60, 0x30, 0x00, 0x00}},
      {0x1F, {0x00, 0x30, 0x60, 0xFE, 0x60, 0x30, 0x00, 0x00}},
  };
  for (const auto& c : cases) {
    // Wipes the glyph of the case before, which would otherwise mix with this one.
    screen.FillBox(0, 0, 20, 20, 9);
    veska::DrawText(screen, font, std::string(1, static_cast<char>(c.code)), 0, 4, 4);
    EXPECT_EQ(Cell(4, 4, 0), c.rows) << "code " << int{c.code};
  }
  // The font is indexed by row and then by code: the top row of 'A' is 0x30, and 0x30 * 256 =
  // 0x3000.
  EXPECT_EQ(font[0][0x41], 0x3000) << "stored as row byte x 256";
}

TEST_F(FontTest, TextTakesItsCellsAndLeavesTheBackground) {
  veska::DrawText(screen, font, "A B", 3, 100, 50);
  EXPECT_EQ(Cell(100, 50, 3), (std::array<int, 8>{0x30, 0x78, 0xCC, 0xCC, 0xFC, 0xCC, 0xCC, 0x00}));
  EXPECT_EQ(Cell(108, 50, 3), (std::array<int, 8>{})) << "the blank draws nothing";
  EXPECT_EQ(Cell(116, 50, 3)[0], 0xFC) << "B starts 16 pixels right of A";
  EXPECT_EQ(machine.Screen16().Get(100, 50), 9) << "the colour between strokes stays";
  veska::DrawText(screen, font, "", 3, 0, 0);
  veska::DrawText(screen, font, "\xDB\xDB\xDB", 4, 200, 200);
  int band = 0;
  for (int y = 200; y < 208; ++y) {
    for (int x = 200; x < 224; ++x) band += machine.Screen16().Get(x, y) == 4;
  }
  EXPECT_EQ(band, 8 * 24) << "full blocks make a solid band";
  veska::DrawText(screen, font, "AAA", 5, 628, 476);  // partly off the screen
  // The text runs past the right and bottom edges. Row 4 of the cell at y 472 is y 476, the
  // glyph's top row, which must still be drawn.
  EXPECT_EQ(Cell(628, 472, 5)[4], 0x30);
}
