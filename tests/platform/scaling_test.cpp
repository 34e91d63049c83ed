// How the window scales the picture: where it lies, which screen pixels
// each window pixel shows, and the painting of window pixels from them.
#include "platform/sdl/scaling.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace platform {
namespace {

struct PlacementCase {
  std::string what;
  bool wide, wholePixels;
  int w, h;
  Rect expected;
};

TEST(Scaling, PlacesThePictureCentredAtFourToThree) {
  const std::vector<PlacementCase> cases = {
      {"the picture's own size", false, false, 640, 480, {0, 0, 640, 480}},
      {"a wider window: borders left and right", false, false, 1000, 600, {100, 0, 800, 600}},
      {"a taller window: borders above and below", false, false, 1000, 800, {0, 25, 1000, 750}},
      {"whole pixels: the largest whole scale", false, true, 1000, 800, {180, 160, 640, 480}},
      {"whole pixels at twice the size", false, true, 1300, 970, {10, 5, 1280, 960}},
      {"whole pixels do not apply to the wide mode", true, true, 1000, 800, {0, 25, 1000, 750}},
      {"a window smaller than the picture", false, true, 320, 300, {0, 30, 320, 240}},
      {"no area", false, false, 0, 480, {0, 0, 0, 0}},
  };
  for (const PlacementCase& c : cases) {
    const Rect r = Placement(c.wide, c.wholePixels, c.w, c.h);
    EXPECT_EQ((std::vector<int>{r.x, r.y, r.w, r.h}),
              (std::vector<int>{c.expected.x, c.expected.y, c.expected.w, c.expected.h}))
        << c.what;
  }
}

std::vector<std::pair<int, int>> Pairs(const std::vector<Tap>& taps) {
  std::vector<std::pair<int, int>> out;
  for (const Tap& t : taps) out.emplace_back(t.from, t.next);
  return out;
}

TEST(Scaling, EachWindowPixelShowsThePicturePixelsItCovers) {
  using P = std::vector<std::pair<int, int>>;
  // Three pixels over four: the second and third window pixels mix two
  // picture pixels by the share of each they cover.
  EXPECT_EQ(Pairs(Taps(3, 4, false)), (P{{0, 0}, {0, 170}, {1, 85}, {2, 0}}));
  EXPECT_EQ(Pairs(Taps(3, 4, true)), (P{{0, 0}, {0, 0}, {1, 0}, {2, 0}})) << "nearest";
  EXPECT_EQ(Pairs(Taps(2, 6, false)), (P{{0, 0}, {0, 0}, {0, 0}, {1, 0}, {1, 0}, {1, 0}})) << "a whole scale";
  EXPECT_EQ(Pairs(Taps(4, 2, false)), (P{{0, 0}, {2, 0}})) << "scaled down";
  EXPECT_TRUE(Taps(4, 0, false).empty());

  EXPECT_EQ(SharpColumns(Taps(2, 6, false)), (std::vector<int>{0, 0, 0, 1, 1, 1}));
  EXPECT_TRUE(SharpColumns(Taps(3, 4, false)).empty());

  // Window pixels 0..3 show anything of picture pixels 0..2 of three.
  EXPECT_EQ(FirstTouching(1, 3, 4), 1);
  EXPECT_EQ(Edge(2, 3, 4), 3);
  EXPECT_EQ(Edge(3, 3, 4), 4);
}

TEST(Scaling, MixesColoursByShare) {
  EXPECT_EQ(Mix(0xFF000000u, 0xFFFFFFFFu, 128), 0xFF7F7F7Fu);
  EXPECT_EQ(Mix(0xFF102030u, 0xFF102030u, 100), 0xFF102030u);
  EXPECT_EQ(Mix(0x00112233u, 0xFFFFFFFFu, 0), 0x00112233u) << "nothing of the next pixel";
  EXPECT_EQ(Mix(0xFF0000FFu, 0xFFFF0000u, 64), 0xFF3F00BFu);
}

TEST(Scaling, TakesOnlyTheChangedPixelsOfTheNextPicture) {
  const int sw = 4, sh = 3;
  std::vector<uint32_t> frame(sw * sh, 1), next(sw * sh, 1);
  next[1 * sw + 2] = 7;
  next[2 * sw + 1] = 8;
  bool stale = false;
  const Box box = TakeNextPicture(frame, next, stale, Screen{sw, sh, 0, sh - 1}, false);
  EXPECT_EQ((std::vector<int>{box.x0, box.y0, box.x1, box.y1}), (std::vector<int>{1, 1, 2, 2}));
  EXPECT_EQ(frame, next);
  EXPECT_FALSE(stale);

  EXPECT_EQ(TakeNextPicture(frame, next, stale, Screen{sw, sh, 0, 0}, false).y1, -1) << "nothing changed";

  // A change outside the rows composed is not looked for.
  next[0] = 9;
  EXPECT_EQ(TakeNextPicture(frame, next, stale, Screen{sw, sh, 1, 2}, false).y1, -1);

  // A whole picture shown in full is swapped in; the memory left behind is
  // stale.
  std::vector<uint32_t> fresh(sw * sh, 5);
  const std::vector<uint32_t> wanted = fresh;
  EXPECT_EQ(TakeNextPicture(frame, fresh, stale, Screen{sw, sh, 0, sh - 1}, true).y1, sh - 1);
  EXPECT_EQ(frame, wanted);
  EXPECT_TRUE(stale);
}

// Paints a picture of sw x sh into a window of w x h at 32 bits a pixel,
// either as words in the picture's order or through the mapping.
std::vector<uint32_t> Painted(const std::vector<uint32_t>& frame, int sw, int sh, int w, int h, bool direct) {
  std::vector<uint32_t> window(static_cast<size_t>(w * h), 0);
  const Rect out{0, 0, w, h};
  const std::vector<Tap> columns = Taps(sw, w, false), rows = Taps(sh, h, false);
  const std::vector<int> sharp = SharpColumns(columns);
  const Scaling s{frame, sw, columns, rows, sharp, out};
  const PixelTarget target{reinterpret_cast<uint8_t*>(window.data()),       w * 4, 4, direct, 0xFF000000u,
                           [](uint32_t argb) { return argb | 0xFF000000u; }};
  PaintScaled(target, s, Box{0, 0, w, h});
  return window;
}

TEST(Scaling, TheFirstWindowFillsAboutFiveSixthsOfTheWorkAreaWholeScalesFirst) {
  const struct {
    int workW, workH, w, h;
  } cases[] = {
      {1366, 768, 868, 651},                           // 85 %: 1161 x 652, the height the limit
      {1366, 740, 836, 627},                           // less a panel
      {1024, 768, 868, 651},                           // the width the limit: 870
      {1920, 1080, 1224, 918},                         // twice (1280 x 960) does not fit
      {1920, 1200, 1280, 960},                         // twice fits: whole pixels
      {2560, 1440, 1280, 960},                         // twice, not the 1632 x 1224 that would fit
      {3840, 2160, 1920, 1440},                        // three times
      {7680, 4320, 4480, 3360},                        // seven times
      {800, 600, 680, 510},     {640, 480, 640, 480},  // never below 640 x 480
      {0, 0, 640, 480},                                // no work area known
      {-5, 100000, 640, 480},
  };
  for (const auto& c : cases) {
    const Rect r = FirstWindowSize(c.workW, c.workH);
    EXPECT_EQ(r.w, c.w) << c.workW << "x" << c.workH;
    EXPECT_EQ(r.h, c.h) << c.workW << "x" << c.workH;
    EXPECT_EQ(r.w * 3, r.h * 4) << "4:3 exactly";
  }
}

TEST(Scaling, PaintsTheSamePixelsWhicheverWayTheyAreWritten) {
  const std::vector<uint32_t> frame = {0xFF000000u, 0xFFFFFFFFu, 0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u, 0xFF808080u};
  struct Size {
    int w, h;
  };
  for (const Size size : {Size{3, 2}, Size{6, 4}, Size{4, 3}, Size{5, 5}}) {
    EXPECT_EQ(Painted(frame, 3, 2, size.w, size.h, true), Painted(frame, 3, 2, size.w, size.h, false))
        << size.w << "x" << size.h;
  }
  // Twice the size: every picture pixel a square of four.
  const std::vector<uint32_t> twice = Painted(frame, 3, 2, 6, 4, true);
  EXPECT_EQ(twice[0], frame[0]);
  EXPECT_EQ(twice[6 + 1], frame[0]);
  EXPECT_EQ(twice[2], frame[1]);
  EXPECT_EQ(twice[3 * 6 + 5], frame[5]);
  // Four over three: the middle column mixes two.
  const std::vector<uint32_t> mixed = Painted(frame, 3, 2, 4, 2, true);
  EXPECT_EQ(mixed[1], Mix(frame[0], frame[1], 170));
}

}  // namespace
}  // namespace platform
