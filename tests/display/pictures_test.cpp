/*
 * Checks the pictures and the palette that one build makes from the data list on a headless
 * screen. The fixture enters graphics mode and runs the build, and the tests then look at its
 * results: the slots' sizes and pixels, the position reached in the list, and the screen left
 * behind. The last test lays out the pictures and glyphs on one sheet and compares it with a
 * stored reference.
 */
#include "game/display/pictures.h"

#include <gtest/gtest.h>

#include "platform/headless/headless_machine.h"
#include "tests/support/reference_pictures.h"
#include "tests/support/support.h"

namespace {

class PicturesTest : public ::testing::Test {
 protected:
  PicturesTest() {
    screen.EnterGraphicsMode();
    veska::BuildPictures(screen, data, font, p);
  }
  platform::HeadlessMachine machine;
  veska::Screen screen{machine};
  // Kept as a member so that a test can ask, after the build, how far the list was read.
  veska::DataList data;
  veska::Font font{};
  veska::Pictures p;
};

// Where two slots of the same size differ.
std::vector<std::pair<int, int>> Differences(const veska::Image& a, const veska::Image& b) {
  // Both images are indexed with the width of the first, so slots of different sizes would be
  // compared at the wrong places or read past the end.
  std::vector<std::pair<int, int>> d;
  for (int y = 0; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) {
      if (a.pixels[static_cast<size_t>(y * a.width + x)] != b.pixels[static_cast<size_t>(y * a.width + x)]) {
        d.push_back({x, y});
      }
    }
  }
  return d;
}

// Pixels lie row after row: in a picture 15 wide, (1, 2) is index 2 * 15 + 1 = 31.
int At(const veska::Image& img, int x, int y) { return img.pixels[static_cast<size_t>(y * img.width + x)]; }

}  // namespace

TEST_F(PicturesTest, EverySlotHasItsSize) {
  const struct {
    const veska::ImageBuffer* buffer;
    size_t slots;
    int w, h;
  } cases[] = {{&p.CellPictures, 2, 15, 15}, {&p.MinePicture, 1, 13, 13},  {&p.HitMinePicture, 1, 13, 13},
               {&p.FacePictures, 4, 19, 19}, {&p.IconPictures, 2, 18, 18}, {&p.ClosePictures, 2, 15, 14}};
  for (const auto& c : cases) {
    // Stops here on a wrong count, since the loop below would pass without a check on an empty
    // buffer.
    ASSERT_EQ(c.buffer->size(), c.slots);
    for (const auto& img : *c.buffer) {
      EXPECT_EQ(img.width, c.w);
      EXPECT_EQ(img.height, c.h);
    }
  }
  // These four buffers are not filled by the build and must still be empty after it.
  EXPECT_TRUE(p.DragBarV.empty() && p.DragBarH.empty() && p.WindowImage.empty() && p.DialogImage.empty());
}

TEST_F(PicturesTest, RecolouredSlotsDifferOnlyWhereTheyShould) {
  for (auto [x, y] : Differences(p.CellPictures[0], p.CellPictures[1])) {
    EXPECT_TRUE(x >= 3 && x <= 10 && y >= 3 && y <= 12) << x << "," << y;
  }
  const auto mine = Differences(p.MinePicture[0], p.HitMinePicture[0]);
  // Without this, two equal pictures would give an empty list and the loop below would pass having
  // checked nothing.
  EXPECT_FALSE(mine.empty());
  for (auto [x, y] : mine) {
    EXPECT_EQ(At(p.MinePicture[0], x, y), 9);
    EXPECT_EQ(At(p.HitMinePicture[0], x, y), 3);
  }
  for (auto [x, y] : Differences(p.IconPictures[0], p.IconPictures[1])) {
    EXPECT_EQ(At(p.IconPictures[0], x, y), 4);
    EXPECT_EQ(At(p.IconPictures[1], x, y), 7);
  }
  // Rows as the table gives them.
  const char* cell0[] = {"FFFFFFFFFFFFF98", "FFFFFFFFFF99988", "FF9999999999888", "F88888888888888"};
  const int rows[] = {0, 1, 2, 14};
  for (int i = 0; i < 4; ++i) {
    for (int x = 0; x < 15; ++x) {
      // One hex digit stands for one pixel's colour, so F is 15 and the first row ends in colours
      // 9 and 8.
      EXPECT_EQ(At(p.CellPictures[0], x, rows[i]), std::stoi(std::string(1, cell0[i][x]), nullptr, 16));
    }
  }
  EXPECT_EQ(At(p.CellPictures[1], 6, 4), 3);
  EXPECT_EQ(At(p.ClosePictures[1], 14, 13), 15);
}

TEST_F(PicturesTest, TheBuildUsesTheWholeListAndLeavesTheDesktop) {
  EXPECT_TRUE(data.UsedUp());
  EXPECT_EQ(data.Position(), 2241u);
  // ASSERT ends the test at the first wrong pixel, where EXPECT could print up to 307200 failures.
  for (int i = 0; i < 640 * 480; ++i) ASSERT_EQ(machine.Screen16().Pixels()[i], 2);
  const platform::Rgb6 palette[16] = {
      {0, 0, 0},    {0, 0, 63},   {0, 32, 0},   {63, 0, 0},   {0, 0, 32},  {32, 0, 0},   {61, 59, 57}, {32, 32, 32},
      {24, 24, 24}, {48, 48, 48}, {63, 58, 19}, {63, 52, 13}, {57, 44, 9}, {54, 40, 12}, {45, 34, 11}, {63, 63, 63}};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(machine.Screen16().Palette(i), palette[i]) << i;
}

TEST(PictureSheet, EveryPictureSideBySide) {
  platform::HeadlessMachine machine;
  veska::Screen screen{machine};
  veska::DataList data;
  veska::Font font{};
  veska::Pictures p;
  screen.EnterGraphicsMode();
  veska::BuildPictures(screen, data, font, p);
  int x = 10;
  // Puts the slots of a buffer side by side, 4 pixels apart. x is shared between the calls, so the
  // next buffer goes on where the last one ended.
  auto put = [&](const veska::ImageBuffer& b) {
    for (size_t s = 0; s < b.size(); ++s) {
      screen.PutImage(x, 10, b, s, veska::PutMode::Copy);
      x += b[s].width + 4;
    }
  };
  for (const auto* b :
       {&p.CellPictures, &p.MinePicture, &p.HitMinePicture, &p.FacePictures, &p.IconPictures, &p.ClosePictures}) {
    put(*b);
  }
  for (int c = 0; c < 256; ++c) {
    // 32 glyphs a row at a pitch of 10 pixels, odd codes in colour 15 and even ones in 0. Code 65
    // goes to column 1, row 2, at (20, 60).
    veska::DrawText(screen, font, std::string(1, static_cast<char>(c)), c % 2 ? 15 : 0, 10 + (c % 32) * 10,
                    40 + (c / 32) * 10);
  }
  EXPECT_EQ(testing_support::CompareWithReference(machine, "picture-sheet"), "")
      << "a pixel of a picture or a glyph changed";
}
