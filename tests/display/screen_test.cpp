/*
 * Draws through a Screen and judges the result mainly by reading the headless machine's 16-colour
 * memory directly, so the drawing code does not vouch for itself. Each test gets a new fixture
 * that is already in graphics mode, so nothing drawn by one test reaches another. Many checks
 * collect the pixels of one colour with Set and compare coordinates or a count, which works only
 * while that colour differs from the ground it is drawn on.
 */
#include "game/display/screen.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "platform/headless/headless_machine.h"

using veska::ImageBuffer;
using veska::PutMode;
using veska::Screen;

namespace {

class ScreenTest : public ::testing::Test {
 protected:
  ScreenTest() { screen.EnterGraphicsMode(); }
  // Both corners count, so 0 to 20 covers 21 columns. Coordinates are the machine's own: a drawing
  // offset set on the screen does not shift them.
  std::set<std::pair<int, int>> Set(int colour, int x0, int y0, int x1, int y1) {
    std::set<std::pair<int, int>> s;
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) {
        if (machine.Screen16().Get(x, y) == colour) s.insert({x, y});
      }
    }
    return s;
  }
  // Must stay above screen: members are built in declaration order, and screen is built from
  // machine.
  platform::HeadlessMachine machine;
  Screen screen{machine};
};

}  // namespace

TEST_F(ScreenTest, DashedLines) {
  struct Case {
    const char* what;
    int x1, y1, x2, y2;
    uint16_t style;
    std::set<std::pair<int, int>> pixels;
  };
  // Bit 15 of the style belongs to the first pixel and each further pixel takes the next lower
  // bit. 0x5555 starts 0101, so from x 10 the first pixel set is 11. A line starts at its left end
  // however it is given: (5, 8) to (2, 5) starts at (2, 5), and the two top bits of 0xC000 set (2,
  // 5) and (3, 6).
  const Case cases[] = {
      {"5555 sets every second pixel from the second",
       10,
       5,
       25,
       5,
       0x5555,
       {{11, 5}, {13, 5}, {15, 5}, {17, 5}, {19, 5}, {21, 5}, {23, 5}, {25, 5}}},
      {"reversed: the pattern starts at the left end",
       25,
       5,
       10,
       5,
       0x5555,
       {{11, 5}, {13, 5}, {15, 5}, {17, 5}, {19, 5}, {21, 5}, {23, 5}, {25, 5}}},
      {"7E00 over 8 pixels", 0, 5, 7, 5, 0x7E00, {{1, 5}, {2, 5}, {3, 5}, {4, 5}, {5, 5}, {6, 5}}},
      {"the 17th pixel takes bit 15 again", 0, 5, 20, 5, 0x8000, {{0, 5}, {16, 5}}},
      {"vertical, from (x1, y1) when both x are equal", 3, 9, 3, 0, 0xA000, {{3, 9}, {3, 7}}},
      {"45 degrees, up to the right", 2, 8, 5, 5, 0xFFFF, {{2, 8}, {3, 7}, {4, 6}, {5, 5}}},
      {"45 degrees given from the right end", 5, 8, 2, 5, 0xC000, {{2, 5}, {3, 6}}},
  };
  for (const Case& c : cases) {
    // Cases overlap on row 5, so pixels left by the one before would be counted in the next.
    screen.FillBox(0, 0, 30, 30, 0);
    screen.DrawLine(c.x1, c.y1, c.x2, c.y2, 4, c.style);
    EXPECT_EQ(Set(4, 0, 0, 30, 30), c.pixels) << c.what;
  }
}

TEST_F(ScreenTest, ZeroBitsLeaveThePixelAndEveryCallRestartsThePattern) {
  screen.FillBox(0, 0, 20, 0, 6);
  screen.DrawLine(0, 0, 3, 0, 1, 0x8000);
  // Had the pattern run on, this line would start at bit 11 and 0x8000 would set nothing. Two
  // pixels of the 21 change, which leaves 19 of colour 6.
  screen.DrawLine(4, 0, 7, 0, 1, 0x8000);
  EXPECT_EQ(Set(1, 0, 0, 20, 0), (std::set<std::pair<int, int>>{{0, 0}, {4, 0}}));
  EXPECT_EQ(Set(6, 0, 0, 20, 0).size(), 19u);
}

TEST_F(ScreenTest, BoxPatternRunsOnAcrossTheEdges) {
  screen.DrawBox(0, 0, 3, 3, 4, 0x5555);
  // Each edge shows its second and fourth pixel, counted from 0. Two edges share (3, 3), so there
  // are seven pixels, not eight.
  EXPECT_EQ(Set(4, 0, 0, 5, 5),
            (std::set<std::pair<int, int>>{{1, 3}, {3, 3}, {1, 0}, {3, 0}, {3, 1}, {0, 1}, {0, 3}}));
}

TEST_F(ScreenTest, FillBoxInEitherOrderAndOffTheScreen) {
  screen.FillBox(5, 5, 5, 5, 3);
  EXPECT_EQ(Set(3, 0, 0, 20, 20).size(), 1u);
  screen.FillBox(12, 9, 8, 7, 4);
  const auto a = Set(4, 0, 0, 20, 20);
  screen.FillBox(8, 7, 12, 9, 5);
  EXPECT_EQ(Set(5, 0, 0, 20, 20), a);
  // Both corners are filled: x 8 to 12 by y 7 to 9 is 5 * 3 pixels.
  EXPECT_EQ(a.size(), 15u);
  screen.FillBox(630, 470, 700, 500, 7);
  screen.DrawLine(-5, 479, 645, 479, 8, veska::kSolid);
  screen.SetPixel(-1, -1, 9);
  // Clipping leaves 10 by 10 pixels of the box, and the line drawn afterwards takes the ten on row
  // 479.
  EXPECT_EQ(Set(7, 600, 440, 639, 479).size(), 100u - 10u);
  EXPECT_EQ(machine.Screen16().Get(0, 479), 8);
}

TEST_F(ScreenTest, FloodFill) {
  // A diagonal holds the fill; the start on the border colour changes nothing.
  screen.FillBox(0, 0, 639, 479, 9);
  screen.DrawLine(0, 0, 10, 10, 8, veska::kSolid);
  screen.DrawLine(11, 0, 11, 11, 8, veska::kSolid);
  screen.DrawLine(0, 11, 11, 11, 8, veska::kSolid);
  screen.FloodFill(5, 5, 3, 8);
  EXPECT_EQ(machine.Screen16().Get(6, 5), 9);
  // No line closes the shape at the top; the screen edge does. The fill may step only across or up
  // and down: a diagonal step from (6, 5) to (5, 6) would pass through the line.
  screen.FloodFill(5, 0, 3, 8);
  EXPECT_EQ(machine.Screen16().Get(6, 0), 3);
  EXPECT_EQ(machine.Screen16().Get(0, 1), 9) << "below the diagonal: not reached";
  EXPECT_EQ(machine.Screen16().Get(10, 9), 3) << "the whole triangle above it is";
  EXPECT_EQ(machine.Screen16().Get(639, 479), 9) << "outside the enclosure";
  EXPECT_EQ(machine.Screen16().Get(5, 6), 9);
  const auto before = Set(3, 0, 0, 639, 479);
  screen.FloodFill(3, 3, 1, 8);
  EXPECT_EQ(Set(3, 0, 0, 639, 479), before);
}

TEST_F(ScreenTest, FloodFillCoversTheWholeScreenWithoutRecursion) {
  for (int x = 0; x < 640; x += 2) screen.DrawLine(x, 0, x, 478, 1, veska::kSolid);  // a maze
  screen.FloodFill(1, 0, 5, 1);
  // The 320 walls are 479 pixels high, so row 479 stays open and joins all the odd columns. The
  // fill must go down the first column and climb every other one to reach this count.
  EXPECT_EQ(Set(5, 0, 0, 639, 479).size(), 640u * 480u - 320u * 479u);
}

TEST_F(ScreenTest, CirclesOfRadiusFourAndFiveHoldAFillFromTheCentre) {
  for (int r : {4, 5}) {
    screen.FillBox(0, 0, 40, 40, 9);
    screen.DrawCircle(20, 20, r, 7);
    // A gap in the outline would let colour 0 out onto the ground of 9, which the points just
    // beyond the radius would show.
    screen.FloodFill(20, 20, 0, 7);
    EXPECT_EQ(machine.Screen16().Get(0, 0), 9) << r;
    EXPECT_EQ(machine.Screen16().Get(20 + r + 1, 20), 9) << r;
    EXPECT_EQ(machine.Screen16().Get(20, 20 - r - 1), 9) << r;
    EXPECT_EQ(machine.Screen16().Get(20 + r, 20), 7) << r;
  }
}

TEST_F(ScreenTest, SaveAndPutByCopyAndXor) {
  for (int x = 0; x < 8; ++x) screen.SetPixel(x, 0, x);
  ImageBuffer buf;
  screen.SaveRect(0, 0, 7, 1, buf, 1);
  ASSERT_EQ(buf.size(), 2u);
  EXPECT_EQ(buf[1].width, 8);
  EXPECT_EQ(buf[1].height, 2);
  screen.FillBox(100, 100, 120, 120, 15);
  screen.PutImage(100, 100, buf, 1, PutMode::Copy);
  EXPECT_EQ(machine.Screen16().Get(103, 100), 3);
  EXPECT_EQ(machine.Screen16().Get(103, 101), 0) << "the background pixels replace the screen too";
  screen.FillBox(200, 200, 220, 220, 6);
  screen.PutImage(200, 200, buf, 1, PutMode::Xor);
  EXPECT_EQ(machine.Screen16().Get(203, 200), 6 ^ 3);
  // A second XOR with the same image undoes the first: 6 ^ 3 is 5, and 5 ^ 3 is 6 again.
  screen.PutImage(200, 200, buf, 1, PutMode::Xor);
  EXPECT_EQ(Set(6, 200, 200, 220, 220).size(), 21u * 21u);
}

TEST_F(ScreenTest, PaletteChangesShowAtOnceWithoutChangingPixels) {
  screen.FillBox(0, 0, 9, 9, 7);
  screen.SetPaletteEntry(2, 0, 32, 0);
  screen.SetPaletteEntry(7, 0, 32, 0);
  EXPECT_EQ(machine.Screen16().Palette(7), machine.Screen16().Palette(2));
  screen.SetPaletteEntry(7, 32, 32, 32);
  EXPECT_EQ(machine.Screen16().Palette(7), (platform::Rgb6{32, 32, 32}));
  EXPECT_EQ(Set(7, 0, 0, 9, 9).size(), 100u);
  int values[48];
  for (int i = 0; i < 48; ++i) values[i] = i;
  screen.LoadPalette(values);
  // Three values go to each entry, so entry 15 takes values 45 to 47.
  EXPECT_EQ(machine.Screen16().Palette(15), (platform::Rgb6{45, 46, 47}));
}

TEST_F(ScreenTest, TheDrawingOffsetShiftsX) {
  screen.SetDrawingOffset(600);
  screen.SetPixel(0, 0, 5);
  EXPECT_EQ(machine.Screen16().Get(600, 0), 5);
  machine.Screen16().Set(605, 3, 9);
  EXPECT_EQ(screen.ReadPixel(5, 3), 9);
  screen.FillBox(0, 10, 39, 10, 4);
  EXPECT_EQ(Set(4, 0, 10, 639, 10).size(), 40u);
  EXPECT_EQ(machine.Screen16().Get(639, 10), 4);
  screen.SetPixel(40, 0, 5);  // x 640: off the screen, skipped
  screen.SetDrawingOffset(0);
  // With the offset gone this reads the real column 0; the 5 drawn at (0, 0) earlier lies at x
  // 600.
  EXPECT_EQ(screen.ReadPixel(0, 0), 0);
}

TEST_F(ScreenTest, ModesClearAndLeave) {
  screen.FillBox(0, 0, 639, 479, 3);
  // The fixture has already entered this mode, so entering it again must clear as well.
  screen.EnterGraphicsMode();
  EXPECT_EQ(Set(0, 0, 0, 639, 479).size(), 640u * 480u);
  screen.LeaveGraphicsMode();
  EXPECT_EQ(machine.Mode(), platform::VideoMode::Text80x25);
}
