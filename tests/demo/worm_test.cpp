/*
 * Tests the worm demo from the graphics calls up to whole runs. The lower tests step a WormDemo by
 * hand, StartUp first and then Frame by Frame, and read its public fields and the headless
 * machine's screen. The upper ones drive the complete program by a script whose waits move it
 * along, and check the lines it prints. Two tests compare whole screens with another source of the
 * same frames: a separate kernel program, and a second demo running without pacing.
 */
#include "demo/worm.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "demo/queries.h"
#include "platform/headless/headless_machine.h"
#include "platform/headless/script_engine.h"
#include "platform/svga/svga.h"
#include "tests/support/support.h"

using platform::Svga;
using tirmol::WormDemo;

TEST(Svga, ModesBoxesTextAndTheDefaultPalette) {
  platform::HeadlessMachine m;
  Svga svga(m);
  EXPECT_EQ(svga.SetMode(3), 0) << "a mode it does not offer";
  EXPECT_EQ(m.Mode(), platform::VideoMode::Text80x25);
  EXPECT_EQ(svga.SetMode(7), -1);
  EXPECT_EQ(m.Mode(), platform::VideoMode::Graphics360x480x256);
  const platform::Vga256& s = m.Screen256();
  EXPECT_EQ(s.Get(0, 0), 0);
  EXPECT_EQ(s.Palette(32), (platform::Rgb6{0, 0, 63}));
  EXPECT_EQ(s.Palette(128), (platform::Rgb6{14, 14, 28}));
  EXPECT_EQ(s.Palette(15), (platform::Rgb6{63, 63, 63}));
  svga.SetBorder(128);
  EXPECT_EQ(s.Border(), 128);
  svga.FillScreen(128);
  EXPECT_EQ(s.Get(359, 479), 128);
  svga.FillBox(10, 20, 12, 21, 40);
  // Counting over the whole screen also catches pixels outside the box: columns 10 to 12 times
  // rows 20 to 21 make 6.
  int inside = 0;
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 360; ++x) inside += s.Get(x, y) == 40;
  }
  EXPECT_EQ(inside, 6) << "both corners included";
  // Hexadecimal 30 is 00110000 in bits, so in a cell starting at x 100 the pixels 102 and 103 are
  // lit and 100 is background. The next cell would start at 108.
  svga.DrawText("A\0B", 3, 100, 100, 15, 1);
  EXPECT_EQ(s.Get(100, 100), 1) << "background in the cell";
  EXPECT_EQ(s.Get(102, 100), 15) << "row 0 of A is 30";
  EXPECT_EQ(s.Get(108, 100), 128) << "stopped at the zero byte";
  svga.DrawText("AB", 1, 200, 100, 15, 2);
  EXPECT_EQ(s.Get(208, 100), 128) << "stopped after the count";
  EXPECT_EQ(s.Get(207, 107), 2);
}

// A box reaches 10 columns and 18 rows to each side of its point, and each edge is then clamped by
// itself to 0..359 or 0..479. For x 375 the edges 365 and 385 both become 359, so a box off the
// screen shrinks to a line or a single pixel but never turns inside out.
TEST(Worm, BoxesAndTheirClamps) {
  const struct {
    int x, y;
    WormDemo::Box box;
  } cases[] = {
      {10, 10, {0, 0, 20, 28}},         {180, 240, {170, 222, 190, 258}},
      {375, 240, {359, 222, 359, 258}},  // beyond the right edge: one column
      {180, 500, {170, 479, 190, 479}},  // below the bottom: one row
      {-20, -30, {0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    const auto b = WormDemo::BoxFor(c.x, c.y);
    EXPECT_EQ(b.left, c.box.left) << c.x << "," << c.y;
    EXPECT_EQ(b.top, c.box.top) << c.x << "," << c.y;
    EXPECT_EQ(b.right, c.box.right) << c.x << "," << c.y;
    EXPECT_EQ(b.bottom, c.box.bottom) << c.x << "," << c.y;
  }
}

// Colours count up from 32 at place 1, which gives 32 + 39 = 71 at place 40, while place 0 has the
// background colour and so wipes out the tail.
TEST(Worm, GrowsForFortyFramesThenMovesOn) {
  platform::HeadlessMachine m;
  WormDemo d(m);
  d.StartUp();
  EXPECT_EQ(m.Screen256().Get(100, 100), 128);
  EXPECT_EQ(d.wormColour[0], 128);
  EXPECT_EQ(d.wormColour[1], 32);
  EXPECT_EQ(d.wormColour[40], 71);
  d.Frame();
  // The first box is point 0 at (10, 10) in the background colour.
  EXPECT_EQ(m.Screen256().Get(20, 28), 128);
  // Frame 1 has already run, so the length equals f at the top of each round; the round for f = 39
  // draws frame 40, which ends the growth.
  for (int f = 1; f < 40; ++f) {
    EXPECT_EQ(d.wormGrowing, 1) << f;
    EXPECT_EQ(d.wormLength, f);
    d.Frame();
  }
  EXPECT_EQ(d.wormLength, 40);
  EXPECT_EQ(d.wormGrowing, 0);
  // The head is at place 40; from frame 41 on, its old position must turn up at place 39.
  const int headX = d.wormX[40];
  d.Frame();
  EXPECT_EQ(d.wormLength, 40);
  EXPECT_EQ(d.wormX[39], headX) << "the body moved down one place";
  EXPECT_EQ(d.frameCount, 41);
}

// An angle that passes an end is set to the other end, and the excess is lost: 359.5 + 1 gives 0,
// not 0.5, and 0.5 - 1 gives 360, not 359.5. These values are exact in a float, so plain equality
// is right.
TEST(Worm, AnglesWrapToExactlyZeroAndThreeHundredSixty) {
  platform::HeadlessMachine m;
  WormDemo d(m);
  d.StartUp();
  d.oscAngle[0] = 359.5f;
  d.oscSpeed[0] = 1.0f;
  d.oscAngle[1] = 0.5f;
  d.oscSpeed[1] = -1.0f;
  d.oscAngle[2] = 359.0f;
  d.oscSpeed[2] = 1.0f;
  d.Frame();
  EXPECT_EQ(d.oscAngle[0], 0.0f);
  EXPECT_EQ(d.oscAngle[1], 360.0f);
  EXPECT_EQ(d.oscAngle[2], 360.0f) << "exactly 360 is not above it";
}

TEST(Worm, TheRateTextAndItsField) {
  platform::HeadlessMachine m;
  WormDemo d(m);
  d.StartUp();
  d.Frame();
  // "0" and three blanks: glyph pixels of 0 in colour 15, the rest 128.
  int lit = 0;
  for (int y = 469; y < 477; ++y) {
    for (int x = 0; x < 40; ++x) lit += m.Screen256().Get(x, y) == 15;
  }
  EXPECT_GT(lit, 10);
  // The three blanks are cells of 8 pixels after the digit, x 8 to 31.
  for (int y = 469; y < 477; ++y) {
    for (int x = 8; x < 32; ++x) ASSERT_EQ(m.Screen256().Get(x, y), 128);
  }
  d.shownRate = 123456;
  d.Frame();
  EXPECT_EQ(d.rateWidth, 6) << "a field as wide as the widest count so far";
  d.shownRate = 7;
  d.Frame();
  EXPECT_EQ(d.rateWidth, 6);
  // After the six digits of 123456, the 7 must be followed by five blanks, x 8 to 47, that wipe
  // out the old ones.
  for (int y = 469; y < 477; ++y) {
    for (int x = 8; x < 48; ++x) ASSERT_EQ(m.Screen256().Get(x, y), 128) << "no stale digits";
  }
}

// Five lines are expected: four states and the exit. The key up ends the program, so the echo
// after it is not reached.
TEST(Tirmol, TheRateAfterTheFirstEventAndTheEnd) {
  const auto r = testing_support::RunTirmol(
      "state\nwait 500\nstate\nwait 600\nstate\nkey shift\nwait 10\nstate\nkey up\nwait 10\necho never\n");
  ASSERT_EQ(r.lines.size(), 5u) << r.err;
  EXPECT_EQ(testing_support::StateValue(r.lines[0], "shownRate"), 0);
  EXPECT_EQ(testing_support::StateValue(r.lines[1], "shownRate"), 0) << "0 in the first second";
  // 18 ticks are 0.989 s: at 1000 us a frame, about 989 frames; the first
  // period starts inside a tick, so one to 55 frames fewer.
  const int rate = testing_support::StateValue(r.lines[2], "shownRate");
  EXPECT_GE(rate, 930);
  EXPECT_LE(rate, 989);
  EXPECT_GT(testing_support::StateValue(r.lines[3], "frameCount"), 0) << "Shift alone does not end it";
  EXPECT_EQ(r.lines[4], "exit 0");
}

TEST(Tirmol, ClosingTheWindowEndsItLikeAKey) {
  const auto r = testing_support::RunTirmol("wait 100\nclose\nwait 10\n");
  ASSERT_EQ(r.lines.size(), 1u) << r.err;
  EXPECT_EQ(r.lines[0], "exit 0");
}

TEST(Tirmol, EndsOnTheEmptyTextScreen) {
  platform::HeadlessMachine m;
  WormDemo d(m);
  d.StartUp();
  d.Frame();
  d.End();
  EXPECT_EQ(m.Mode(), platform::VideoMode::Text80x25);
  EXPECT_EQ(m.PeriodicState(), platform::EventState::Off);
}

// The start time is given because the demo's random seed comes from the time of day; another time
// would draw another picture.
TEST(Tirmol, ThePictureAfterAFixedNumberOfFrames) {
  const auto r = testing_support::RunTirmol("wait 1500\ncompare tirmol\n", "09:15:00");
  ASSERT_EQ(r.lines.size(), 1u) << r.err;
  EXPECT_EQ(r.lines[0], "same");
}

// The frame counts cover the first frame, the first one after the 40 of growth, and a long run.
TEST(Worm, TheBenchmarksLimitKernelDrawsTheSameScreens) {
  // The kernel the frame rate is measured against does the same work: the
  // same screen after the same frames from the same seed, growth included.
  for (const long frames : {1L, 41L, 300L}) {
    platform::HeadlessMachine machine;
    tirmol::WormDemo demo(machine);
    demo.StartUp();
    for (long f = 0; f < frames; ++f) demo.Frame();
    float seedTime = machine.TimeOfDay();
    uint32_t seed = 0;
    // The kernel takes the seed as a whole number, so the float's bits are copied as they are; a
    // conversion would round the time and give another seed.
    std::memcpy(&seed, &seedTime, sizeof seed);
    const std::string command =
        std::string(VESKA_LIMIT_KERNEL) + " --dump " + std::to_string(frames) + " " + std::to_string(seed);
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::vector<uint8_t> kernel(platform::Vga256::kWidth * platform::Vga256::kHeight);
    // All the pixels are read before pclose, which waits for the kernel to end and returns its
    // exit status.
    const size_t got = std::fread(kernel.data(), 1, kernel.size(), pipe);
    EXPECT_EQ(pclose(pipe), 0);
    ASSERT_EQ(got, kernel.size());
    const uint8_t* mine = machine.Screen256().Pixels();
    size_t first = kernel.size();
    // The index stays at the size when nothing differs. Otherwise it gives the place in rows of
    // 360: 725 is x 5, y 2.
    for (size_t i = 0; i < kernel.size() && first == kernel.size(); ++i) {
      if (kernel[i] != mine[i]) first = i;
    }
    EXPECT_EQ(first, kernel.size()) << frames << " frames: first difference at x " << first % 360 << ", y "
                                    << first / 360;
  }
}

TEST(Tirmol, WatchedOneFramePerShownPictureAndTheSameFrames) {
  // Paced, every frame is followed by one idle wait, which the display's
  // machine spends until its next refresh: one 60th of a second here.
  // The frames themselves are the free-running demo's.
  platform::HeadlessOptions options;
  options.idleStepMicros = 16667;
  platform::HeadlessMachine machine(options);
  WormDemo demo(machine, WormDemo::Pace::kOnePerPicture);
  std::ostringstream out, err;
  platform::ScriptEngine engine(machine, out, err);
  engine.AddQueries(tirmol::DemoQueries(demo));
  std::istringstream script("wait 1100\nstate\nhash\nkey a\nwait 20\n");
  // Returning false leaves other commands, such as state, to the queries added before.
  engine.AddQueries([&](const std::string& c, const std::string&, std::string& o, std::string&) {
    if (c != "hash") return false;
    platform::HeadlessMachine free;
    WormDemo same(free);
    same.StartUp();
    // The rate of the first second is shown from the frame after it.
    for (int f = 0; f < demo.shownRate; ++f) same.Frame();
    // The rate is part of the picture, so it must be set between the two runs of frames. The frame
    // count starts again with each period: at a rate of 59 and a count of 7, the free demo draws
    // 59 frames, takes over the rate and draws 7 more. This holds only while one period has ended,
    // hence the wait of 1100 ms.
    same.shownRate = demo.shownRate;
    for (int f = 0; f < demo.frameCount; ++f) same.Frame();
    o += std::to_string(std::memcmp(free.Screen256().Pixels(), machine.Screen256().Pixels(), 360 * 480) == 0) + '\n';
    return true;
  });
  engine.Run(script, [&] { demo.Run(); });
  std::istringstream lines(out.str());
  std::string state, same;
  std::getline(lines, state);
  std::getline(lines, same);
  // 18 ticks are 0.989 s: 59.3 steps of 16.667 ms, with a frame at either
  // end, and the first period starts inside a tick.
  const int rate = testing_support::StateValue(state, "shownRate");
  EXPECT_GE(rate, 57) << state;
  EXPECT_LE(rate, 60) << state;
  EXPECT_EQ(same, "1") << "the frames are the free-running ones";
}
