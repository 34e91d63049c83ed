/*
 * Checks the mouse driver on its own and then the machine that feeds it from a queue of input. The
 * driver keeps the position, the buttons, a visibility counter and, per button, press and release
 * counts that a query returns and resets. Fed events wait until a step is taken by Idle, by a key
 * read or, for mouse input, by TakeMouseInput; an ordinary step lets through at most one button
 * change or key. The timeline tests feed a whole sequence first and then compare what the steps
 * reveal.
 */
#include "platform/mouse_driver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/headless_machine.h"

using platform::kLeft;
using platform::kMiddle;
using platform::kRight;
using platform::MouseDriver;

TEST(MouseDriver, CountsAreKeptPerButton) {
  MouseDriver m;
  m.MoveTo(5, 6);
  m.SetButton(kLeft, true);
  m.MoveTo(7, 8);
  m.SetButton(kRight, true);
  // A query gives the position of the button's last press but the buttons as they are when asked:
  // 3 is left (1) plus right (2), and left still reports x 5 though the pointer has moved to 7.
  const auto right = m.PressInfo(kRight);
  EXPECT_EQ(right.count, 1);
  EXPECT_EQ(right.x, 7);
  EXPECT_EQ(right.buttons, 3) << "both down now";
  const auto left = m.PressInfo(kLeft);
  EXPECT_EQ(left.count, 1);
  EXPECT_EQ(left.x, 5);
  EXPECT_EQ(m.ReleaseInfo(kLeft).count, 0);
  m.SetButton(kLeft, true);  // already down: no new press
  EXPECT_EQ(m.PressInfo(kLeft).count, 0);
}

TEST(MouseDriver, PositionStaysOnTheScreen) {
  MouseDriver m;
  m.MoveTo(-5, 900);
  EXPECT_EQ(m.Read().x, 0);
  EXPECT_EQ(m.Read().y, 479);
  m.MoveTo(700, -1);
  EXPECT_EQ(m.Read().x, 639);
  EXPECT_EQ(m.Read().y, 0);
}

TEST(MouseDriver, VisibilityCounterNestsAndNeverRisesAboveZero) {
  MouseDriver m;
  EXPECT_EQ(m.Visibility(), -1) << "hidden until the first show";
  m.Show();
  EXPECT_EQ(m.Visibility(), 0);
  // From 0 the two hides lead to -2, so one show gives -1, still hidden, and only the second
  // brings back 0.
  m.Hide();
  m.Hide();
  m.Show();
  EXPECT_EQ(m.Visibility(), -1);
  m.Show();
  EXPECT_EQ(m.Visibility(), 0);
  m.Show();
  m.Show();
  EXPECT_EQ(m.Visibility(), 0);
}

TEST(Machine, NoPressLeavesEverythingAsItWasAndBothPressesGiveTheSecondQuerysState) {
  platform::HeadlessMachine machine;
  machine.Mouse().MoveTo(100, 100);
  EXPECT_EQ(machine.MousePressInfo(kLeft).count, 0);
  machine.Mouse().MoveTo(1, 2);
  machine.Mouse().SetButton(kLeft, true);
  machine.Mouse().MoveTo(3, 4);
  machine.Mouse().SetButton(kRight, true);
  // Released before both queries, so the second finds only the right button down, while each
  // position is still that of its own press.
  machine.Mouse().SetButton(kLeft, false);
  const auto left = machine.MousePressInfo(kLeft);
  const auto right = machine.MousePressInfo(kRight);
  EXPECT_EQ(left.x, 1);
  EXPECT_EQ(right.x, 3);
  EXPECT_EQ(right.y, 4);
  EXPECT_EQ(right.buttons, 2) << "the buttons at the moment of the second query";
}

namespace {

// One input event as a backend hands it over: a move, a button change or
// a key.
struct Input {
  char kind;  // 'm' move, 'p' press, 'r' release, 'k' key
  int a = 0, b = 0;
  std::string key = {};
};
Input Move(int x, int y) { return {'m', x, y}; }
Input Press(int button) { return {'p', button}; }
Input Release(int button) { return {'r', button}; }
Input Key(const std::string& key) { return {'k', 0, 0, key}; }

// Only queues the events: the driver sees none of them before the caller's first step. For a
// button, `a` is the button and the kind tells down from up.
void Feed(platform::HeadlessMachine& m, const std::vector<Input>& inputs) {
  for (const Input& i : inputs) {
    if (i.kind == 'm') m.FeedMove(i.a, i.b);
    if (i.kind == 'p' || i.kind == 'r') m.FeedButton(i.a, i.kind == 'p');
    if (i.kind == 'k') m.FeedKey(i.key);
  }
}

// What one pass of a polling loop sees, as "x,y b=buttons" plus "+L" for
// a left press reported, "-L" for a left release, "+R" for a right press,
// and the key read.
// A blank read clicks the left button, as the game's Space does.
std::string OnePass(platform::HeadlessMachine& m) {
  // The key read has to come first: in the first pass no Idle has run yet, so this read takes the
  // step that brings in the input. After an Idle it takes no step of its own, or a pass would see
  // two changes.
  std::string seen = m.ReadKey();
  if (seen == " " && !m.MouseClick(kLeft)) seen += "(refused)";
  const auto s = m.MouseRead();
  seen += std::to_string(s.x) + "," + std::to_string(s.y) + " b=" + std::to_string(s.buttons);
  if (m.MousePressInfo(kLeft).count > 0) seen += " +L";
  if (m.MouseReleaseInfo(kLeft).count > 0) seen += " -L";
  if (m.MousePressInfo(kRight).count > 0) seen += " +R";
  m.Idle();
  return seen;
}

}  // namespace

TEST(InputTimeline, EachPassSeesOneButtonChangeInTheOrderTheyCame) {
  // The case with moves around a right press runs like this: the first pass merges two moves and
  // the press into 2,2 b=2, the second merges the later moves into 4,4, and the third finds
  // nothing new.
  const struct {
    const char* what;
    std::vector<Input> inputs;
    std::vector<std::string> passes;
  } cases[] = {
      {"a quick click", {Move(10, 20), Press(kLeft), Move(12, 22), Release(kLeft)}, {"10,20 b=1 +L", "12,22 b=0 -L"}},
      {"a quick middle click while the left button is held",
       {Press(kLeft), Press(kMiddle), Release(kMiddle), Release(kLeft)},
       {"0,0 b=1 +L", "0,0 b=5", "0,0 b=1", "0,0 b=0 -L"}},
      {"a quick right click while the left button is held",
       {Press(kLeft), Move(5, 5), Press(kRight), Release(kRight), Release(kLeft)},
       {"0,0 b=1 +L", "5,5 b=3 +R", "5,5 b=1", "5,5 b=0 -L"}},
      {"two quick clicks on two places",
       {Move(1, 1), Press(kLeft), Release(kLeft), Move(9, 9), Press(kLeft), Release(kLeft)},
       {"1,1 b=1 +L", "1,1 b=0 -L", "9,9 b=1 +L", "9,9 b=0 -L"}},
      {"moves before a change go with it, the ones after it wait",
       {Move(1, 1), Move(2, 2), Press(kRight), Move(3, 3), Move(4, 4)},
       {"2,2 b=2 +R", "4,4 b=2", "4,4 b=2"}},
      {"a key waits for the change before it",
       {Press(kLeft), Key("a"), Release(kLeft)},
       {"0,0 b=1 +L", "a0,0 b=1", "0,0 b=0 -L"}},
      {"a change to the state the button is in takes no pass",
       {Release(kLeft), Press(kLeft), Press(kLeft)},
       {"0,0 b=1 +L", "0,0 b=1"}},
      // A blank read is a click from the keyboard (Machine::MouseClick):
      // the press in the pass that read it, the release in the next.
      {"a blank: a click from a key", {Move(3, 4), Key(" ")}, {" 3,4 b=1 +L", "3,4 b=0 -L"}},
      {"a blank: the release goes before the mouse's input that waits",
       {Key(" "), Move(5, 5), Press(kRight), Release(kRight)},
       {" 0,0 b=1 +L", "0,0 b=0 -L", "5,5 b=2 +R", "5,5 b=0"}},
      {"a blank: refused while the mouse holds the button",
       {Press(kLeft), Key(" "), Release(kLeft)},
       {"0,0 b=1 +L", " (refused)0,0 b=1", "0,0 b=0 -L"}},
      {"a blank: the mouse's click waiting behind it is a click of its own",
       {Key(" "), Press(kLeft), Release(kLeft)},
       {" 0,0 b=1 +L", "0,0 b=0 -L", "0,0 b=1 +L", "0,0 b=0 -L"}},
      {"a blank: two blanks are two clicks",
       {Key(" "), Key(" ")},
       {" 0,0 b=1 +L", "0,0 b=0 -L", " 0,0 b=1 +L", "0,0 b=0 -L"}},
  };
  for (const auto& c : cases) {
    platform::HeadlessMachine m;
    Feed(m, c.inputs);
    std::vector<std::string> seen;
    for (size_t i = 0; i < c.passes.size(); ++i) seen.push_back(OnePass(m));
    EXPECT_EQ(seen, c.passes) << c.what;
    // The passes listed must also have used up the queue, so a leftover event fails the case even
    // when the passes match.
    EXPECT_FALSE(m.InputWaiting()) << c.what;
  }
}

TEST(InputTimeline, ALoopThatAsksOnlyNowAndThenSeesTheCountsAndTheButtonsNow) {
  // Two clicks and a right press while the program idles without asking,
  // as a dialog does between two clock ticks.
  platform::HeadlessMachine m;
  Feed(m, {Move(10, 20), Press(kLeft), Release(kLeft), Move(30, 40), Press(kLeft), Release(kLeft), Move(50, 60),
           Press(kRight)});
  while (m.InputWaiting()) m.Idle();
  // The right press came later, at 50,60, and alters neither the left button's count nor its
  // position, only the buttons: left is up again, so they are 2.
  const auto press = m.MousePressInfo(kLeft);
  EXPECT_EQ(press.count, 2);
  EXPECT_EQ(press.x, 30) << "the position of the second press";
  EXPECT_EQ(press.y, 40);
  EXPECT_EQ(press.buttons, 2) << "the buttons down now";
  EXPECT_EQ(m.MouseReleaseInfo(kLeft).count, 2);
  EXPECT_EQ(m.MousePressInfo(kLeft).count, 0) << "the query resets the count";
}

TEST(InputTimeline, AtATickTheClicksOfTheTickBeforeGoInAtOnceAndAKeyStillWaitsItsTurn) {
  platform::HeadlessMachine m;
  Feed(m, {Move(10, 20), Press(kLeft), Release(kLeft), Move(30, 40), Press(kLeft), Key("a"), Release(kLeft)});
  // This step takes the first move and press only; the release stays queued, and the call below,
  // still in the same tick, leaves it there.
  m.Idle();
  m.TakeMouseInput();
  EXPECT_EQ(m.MouseReleaseInfo(kLeft).count, 0) << "what came in at the tick waits";
  // 60 ms is longer than a tick of about 54.9 ms, so the queued input now belongs to an earlier
  // tick: release, move and second press go in together, up to the key.
  m.AdvanceMicros(60'000);  // the program was slow: the next tick began
  m.TakeMouseInput();
  const auto release = m.MouseReleaseInfo(kLeft);
  EXPECT_EQ(release.count, 1) << "the release behind the first press";
  EXPECT_EQ(m.MousePressInfo(kLeft).count, 2);
  EXPECT_EQ(m.MouseRead().x, 30) << "the moves up to the key";
  EXPECT_EQ(m.Keyboard().Size(), 0u) << "the key is not taken with them";
  m.Idle();
  EXPECT_EQ(m.ReadKey(), "a");
  EXPECT_EQ(m.MouseReleaseInfo(kLeft).count, 0) << "the release after the key waits for the next step";
  m.Idle();
  EXPECT_EQ(m.MouseReleaseInfo(kLeft).count, 1);
}

TEST(InputTimeline, AProgramThatNeverIdlesTakesAStepAtEachKeyRead) {
  platform::HeadlessMachine m;
  // With no Idle, each read takes its own step: the press uses up the first, which returns no key
  // though two are queued.
  Feed(m, {Press(kMiddle), Key("x"), Key("y")});
  EXPECT_EQ(m.ReadKey(), "") << "the press first";
  EXPECT_EQ(m.ReadKey(), "x");
  EXPECT_EQ(m.ReadKey(), "y");
  EXPECT_EQ(m.ReadKey(), "");
}

TEST(InputTimeline, AProgramThatStopsTakingItsInputLosesNoClick) {
  platform::HeadlessMachine m;
  for (int i = 0; i < 3000; ++i) {
    m.FeedButton(kLeft, true);
    m.FeedButton(kLeft, false);
  }
  int passes = 0;
  // The 3000 clicks are 6000 changes, so one change a step would need 6000 passes; staying within
  // 2000 means a long queue is taken several changes at a time, with each still counted.
  while (m.InputWaiting()) {
    m.Idle();
    ++passes;
  }
  EXPECT_LE(passes, 2000) << "the wait is bounded";
  EXPECT_EQ(m.MousePressInfo(kLeft).count, 3000);
  EXPECT_EQ(m.MouseReleaseInfo(kLeft).count, 3000);
}
