// Replays: the script a recording writes puts every input into a pass of
// the clock tick the program saw it in, keeps apart what came at different
// moments, counts a never-idling program's frames per tick; a bad replay
// is refused with the line and the fault.
#include "platform/replay_script.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "platform/headless/script_engine.h"
#include "platform/keyboard.h"
#include "platform/script_line.h"
#include "program_info.h"

namespace {

using platform::Clock;
using platform::InputEvent;

// The y is fixed at 7, so x alone identifies a move in the scripts and in the map of what was
// seen.
InputEvent MoveAt(int64_t micros, int x) {
  InputEvent e = InputEvent::Of(InputEvent::Kind::Move, micros);
  e.x = x;
  e.y = 7;
  return e;
}

// The tick and the pass in which a program that idles like the game saw
// the pointer reach each x.
struct Seen {
  int64_t tick;
  int pass;
};

// Runs the script against a polling program and returns, for each x, the tick and pass in which it
// first showed. The x values must differ from one another, since a return to an earlier x would
// overwrite its entry.
std::map<int, Seen> ReplayMoves(const std::string& script, int64_t start) {
  platform::HeadlessOptions options;
  options.startMicros = start;
  platform::HeadlessMachine machine(options);
  std::ostringstream out, err;
  platform::ScriptEngine engine(machine, out, err);
  std::map<int, Seen> seen;
  std::istringstream in(script);
  EXPECT_EQ(engine.Run(in,
                       [&] {
                         int pass = 0, last = -1;
                         // The program has no exit of its own: the engine has to stop it when the
                         // script ends, and Run must then return 0.
                         while (true) {
                           const auto s = machine.MouseRead();
                           if (s.x != last) seen[s.x] = {static_cast<int64_t>(machine.Ticks()), pass};
                           last = s.x;
                           ++pass;
                           machine.Idle();
                         }
                       }),
            0)
      << err.str();
  return seen;
}

TEST(ReplayWriter, EveryInputLandsInItsTickAndMomentsStayApart) {
  // Ticks are about 54.9 ms; times just before and just after tick
  // boundaries, moments 100 us apart, and long gaps.
  const int64_t start = 12LL * 3600 * 1'000'000 + 123'457;
  // Neighbours are as little as 50 us apart. The moves at 0 and 300 us share one tick, so only the
  // pass number can show that they were kept apart.
  const std::vector<int64_t> times = {0,       300,     54'500,  54'900,  55'000,  55'100,  109'800, 109'900,
                                      110'000, 164'700, 164'800, 164'900, 164'950, 165'000, 900'000, 5'000'000};
  platform::ReplayWriter writer(start, false);
  std::string script;
  // Add returns the text that is ready so far, so the pieces have to be joined in call order and
  // closed by Finish. Moves are numbered from 1 because x 0 is where the pointer starts.
  for (size_t i = 0; i < times.size(); ++i) script += writer.Add(MoveAt(times[i], static_cast<int>(i) + 1));
  script += writer.Finish(times.back());
  const auto seen = ReplayMoves(script, start);
  int lastPass = -1;
  for (size_t i = 0; i < times.size(); ++i) {
    const auto it = seen.find(static_cast<int>(i) + 1);
    ASSERT_NE(it, seen.end()) << "move " << i << " never seen in\n" << script;
    // The machine's ticks start again at midnight, so the expected tick is reduced to the day as
    // well.
    EXPECT_EQ(it->second.tick, Clock::TicksAt(start + times[i]) % Clock::kTicksPerDay) << "move " << i;
    EXPECT_GT(it->second.pass, lastPass) << "move " << i << " shares a pass with the one before";
    lastPass = it->second.pass;
  }
}

TEST(ReplayWriter, InputAtOneMomentStaysTogetherAndRepeatedMovesGo) {
  platform::ReplayWriter writer(0, false);
  std::string s;
  s += writer.Add(MoveAt(5000, 10));
  // The move to 10 must leave no trace in the text, so Add has to hold a move back until it knows
  // that no later one of the same moment replaces it.
  s += writer.Add(MoveAt(5000, 11));  // only the last move of a moment
  InputEvent press = InputEvent::Of(InputEvent::Kind::Button, 5000);
  press.down = true;
  s += writer.Add(press);
  s += writer.Add(MoveAt(9000, 11));  // to where it already is
  InputEvent key = InputEvent::Of(InputEvent::Kind::Key, 9000);
  // One past the scan code of f1 is f2. An extended key is written by name with "key", an ordinary
  // character with "type".
  key.key = platform::ExtendedKey(platform::kScanF1 + 1);
  s += writer.Add(key);
  key.key = "a";
  s += writer.Add(key);
  s += writer.Finish(9000);
  // The second move to 11 gives no line because the pointer is already there, but the time up to
  // 9000 is still waited out before the keys.
  EXPECT_EQ(s, "wait 4\nmove 11 7\npress left\nwait 4\nkey f2\ntype a\nwait 1\n# end\n");
}

TEST(ReplayWriter, FramesAreCountedPerTickAndKeysFallBetweenTheSameFrames) {
  platform::HeadlessOptions options;
  // The same options go to the writer and to the replaying machine, so both count ticks from one
  // start time.
  options.startMicros = 8 * 3600 * 1'000'000LL + 40'000;
  options.keyReadStepMicros = 1000;
  // 5 frames in the first tick, 3 in the next, a key, 2 more, then 4 in a
  // tick three later.
  std::vector<int64_t> polls;
  for (int i = 0; i < 5; ++i) polls.push_back(i * 2000);
  for (int i = 0; i < 5; ++i) polls.push_back(60'000 + i * 100);
  for (int i = 0; i < 4; ++i) polls.push_back(200'000 + i * 3000);
  // The second argument is true here because the polls themselves are recorded as frames; the
  // tests above pass false and record only input.
  platform::ReplayWriter writer(options.startMicros, true);
  std::string script;
  for (size_t i = 0; i < polls.size(); ++i) {
    if (i == 8) {
      // The key comes 50 us before poll 8, at 60,250 us, so it lies between the polls at 60,200
      // and 60,300. Events are added in time order, which is why it goes in inside the loop.
      InputEvent key = InputEvent::Of(InputEvent::Kind::Key, polls[i] - 50);
      key.key = "x";
      script += writer.Add(key);
    }
    script += writer.Add(InputEvent::Of(InputEvent::Kind::Poll, polls[i]));
  }
  script += writer.Finish(polls.back());

  platform::HeadlessMachine machine(options);
  std::ostringstream out, err;
  platform::ScriptEngine engine(machine, out, err);
  std::map<int64_t, int> perTick;
  // -1 means that the key was never read, so a lost key cannot pass for frame 0.
  int keyFrame = -1, frame = 0;
  std::istringstream in(script);
  ASSERT_EQ(engine.Run(in,
                       [&] {
                         while (true) {
                           const std::string k = machine.ReadKey();
                           // The tick is taken after the key read returns, so a frame counts for
                           // the tick the clock shows by then.
                           ++perTick[machine.GetClock().MonotonicTicks()];
                           if (!k.empty()) keyFrame = frame;
                           ++frame;
                         }
                       }),
            0)
      << err.str();
  std::map<int64_t, int> want;
  // The expected counts come from the poll times, so a burst that crosses a tick boundary is split
  // here too: the polls at 200 and 203 ms fall in one tick, those at 206 and 209 ms in the next.
  for (int64_t p : polls) ++want[Clock::TicksAt(options.startMicros + p)];
  EXPECT_EQ(perTick, want) << script;
  // Frames are counted from 0, so the first poll after the key is frame 8.
  EXPECT_EQ(keyFrame, 8) << script;
}

TEST(ReplayOf, OnlyAWholeFirstLineNamingAKnownProgramMakesAReplay) {
  struct Case {
    std::string script;
    const char* program;  // nullptr: not a replay
  };
  const Case cases[] = {
      {"# VESKA2 replay\n# version: 1.0.0\n", "VESKA2"},
      {"# TIRMOL replay\n", "TIRMOL"},
      {"# TIRMOL replay\r\n# version: 1.0.0\r\n", "TIRMOL"},
      {"# VESKA2 replay", nullptr},  // no end of line: a script of one comment
      {"# VESKA2 replay \n", nullptr},
      {"# VESKA2 replays\n", nullptr},
      {"# veska2 replay\n", nullptr},
      {"#VESKA2 replay\n", nullptr},
      {"# OTHER replay\n", nullptr},
      {"wait 10\n# VESKA2 replay\n", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    const platform::ReplayProgram* found = platform::ReplayOf(c.script, program_info::kPrograms);
    EXPECT_EQ(platform::IsReplay(c.script, program_info::kPrograms), found != nullptr) << c.script;
    if (c.program) {
      ASSERT_NE(found, nullptr) << c.script;
      EXPECT_EQ(found->name, c.program);
    } else {
      EXPECT_EQ(found, nullptr) << c.script;
    }
  }
  // Only the programs handed in are known.
  EXPECT_FALSE(platform::IsReplay("# VESKA2 replay\n", {}));
}

TEST(ReadReplay, RefusesABadReplayNamingTheLineAndTheFault) {
  const std::string head = "# VESKA2 replay\n# version: 1.0.0\n# date: 2026-12-23\n# start: 10:00:00.000000\n";
  const std::string good = head + "move 1 2\nwait 5\npress left\n# end\n";
  std::string error;
  auto replay = platform::ReadReplay(good, program_info::kPrograms, "VESKA2", "1.0.0", error);
  ASSERT_TRUE(replay) << error;
  EXPECT_EQ(replay->header.startMicros, 10LL * 3600 * 1'000'000);
  EXPECT_EQ(replay->lines.size(), 3u);

  // Lines up to the runner's limit, and the queries a player adds after the
  // end, a picture in the runner's folder among them; each line is read
  // back from the text as it was checked.
  const size_t limit = platform::kMaxScriptLineBytes;
  const std::string typed = "type " + std::string(limit - 5, 'a');
  replay = platform::ReadReplay(head + "# file: VESKA.CFG " + std::string((limit - 18) / 2 * 2, '0') + "\n" + typed +
                                    "\nmove 1 2\n# end\nstate\nshot end.png\n",
                                program_info::kPrograms, "VESKA2", "1.0.0", error);
  ASSERT_TRUE(replay) << error;
  ASSERT_EQ(replay->lines.size(), 4u);
  EXPECT_EQ(replay->lines[0].keys.size(), limit - 5);
  EXPECT_EQ(replay->lines[1].kind, platform::ScriptLine::Kind::Move);
  EXPECT_EQ(replay->lines[1].y, 2);
  EXPECT_EQ(replay->lines[3].command + " " + replay->lines[3].rest, "shot end.png");

  struct Case {
    std::string text, want;
  };
  const std::string bigWait = "wait 86400000\n";
  const Case cases[] = {
      {good.substr(0, good.size() - 1), "line 8: cut short"},
      {head + "move 1 2\n", "line 5: the replay has no '# end'"},
      {"# TIRMOL replay\n" + good.substr(good.find('\n') + 1), "line 1: a replay of TIRMOL, not of VESKA2"},
      {"wait 10\n# end\n", "line 1: not a replay of VESKA2"},
      {"# VESKA2 replay\n# version: 0.9\n" + good.substr(good.find("# date")), "line 2: recorded by VESKA2 0.9"},
      {"# VESKA2 replay\n# version: 1.0.0\n# date: 2026-13-01\n# start: 10:00:00\n# end\n", "line 3: bad date"},
      {"# VESKA2 replay\n# version: 1.0.0\n# date: 2026-12-23\n# start: 25:00:00\n# end\n", "line 4: bad start"},
      {"# VESKA2 replay\n# version: 1.0.0\n# start: 10:00:00\n# end\n", "line 3: the header wants '# date"},
      {head + "move 1\n# end\n", "line 5: move wants X Y"},
      {head + "teleport 1 2\n# end\n", "line 5: unknown command"},
      {head + "frames 10 1\n# end\n", "line 5: frames is for TIRMOL"},
      {head + bigWait + "wait 1\n# end\n", "line 6: the replay would last more than a day"},
      {head + "# game: a\n# game: b\n# end\n", "line 6: an empty or second header line"},
      {head + "# file: VESKA.CFG 0g\n# end\n", "line 5: a bad file line"},
      {std::string(platform::kMaxReplayBytes + 1, '#'), "more than a replay can be"},
      // Every line within the runner's limit, the header's too.
      {head + "echo " + std::string(5000, 'x') + "\n# end\n", "line 5: longer than 4096 bytes"},
      {head + "# file: VESKA.CFG " + std::string(5000, '0') + "\n# end\n", "line 5: longer than 4096 bytes"},
      {head + "# end\necho " + std::string(4092, 'x'), "line 6: longer than 4096 bytes"},
      // A shot writes only a picture in the runner's folder.
      {head + "# end\nshot /tmp/x.png\n", "line 6: a replay's shot writes only a picture NAME.png"},
      {head + "# end\nshot ../x.png\n", "line 6: a replay's shot"},
      {head + "# end\nshot VESKA.CFG\n", "line 6: a replay's shot"},
      {head + "# end\nshot .png\n", "line 6: a replay's shot"},
      {head + "# end\nshot a.png b.png\n", "line 6: a replay's shot"},
  };
  for (const Case& c : cases) {
    error.clear();
    EXPECT_FALSE(platform::ReadReplay(c.text, program_info::kPrograms, "VESKA2", "1.0.0", error)) << c.want;
    // The line comes first, as the message names it.
    EXPECT_EQ(error.find(c.want), c.want.rfind("line", 0) == 0 ? 0 : error.find(c.want)) << error;
    EXPECT_NE(error.find(c.want), std::string::npos) << error;
  }
}

TEST(KeyName, EveryKeyAScriptCanGiveReadsBackAsItself) {
  std::vector<std::string> keys;
  // Byte 0 is left out because a zero byte begins the two-byte extended keys.
  for (int b = 1; b < 256; ++b) keys.push_back(platform::OrdinaryKey(static_cast<uint8_t>(b)));
  for (const char* name : {"shift+tab", "up", "down", "left", "right", "home", "end", "pgup", "pgdn", "ins", "del",
                           "f1", "f5", "f10", "f11", "f12"}) {
    keys.push_back(*platform::KeyByName(name));
  }
  for (const std::string& k : keys) {
    const auto name = platform::KeyName(k);
    // The last byte tells the keys apart in the message, since it is the scan code of an extended
    // key and the whole of an ordinary one.
    ASSERT_TRUE(name) << int{static_cast<unsigned char>(k.back())};
    EXPECT_EQ(platform::KeyByName(*name), k) << *name;
  }
  // A scan code without a name must give no name rather than one that a script could not read
  // back.
  EXPECT_FALSE(platform::KeyName(platform::ExtendedKey(1)));
}

// The time of a replay's header and of --time: hours, minutes and seconds
// with a fraction, white space allowed before each, nothing after them,
// and only a time a day has.
TEST(ScriptLine, ATimeOfDayIsHoursMinutesAndSecondsAndNothingElse) {
  const struct {
    const char* text;
    int64_t micros;
  } good[] = {{"12:00:00", 43'200'000'000},
              {"00:00:00.5", 500'000},
              {"23:59:59.999999", 86'399'999'999},
              {" 1:02:03.25", 3'723'250'000},
              {"1 : 2 : 3", 3'723'000'000}};
  for (const auto& g : good) EXPECT_EQ(platform::ParseTimeOfDay(g.text), g.micros) << g.text;
  for (const char* bad :
       {"",           "12:00",     "1:2:3",     "24:00:00",  "12:60:00",  "12:00:60",     "-1:00:00",
        "12:00:00 ",  "12:00:00x", "12-00-00",  "12:00:nan", "12:00:inf", "12:00:-0.5",   "12:00:0x3b",
        "0x0c:00:00", "12:+1:00",  "12:00:1e1", "12:00:05.", "12:00:.5",  "12:00:05.5.5", "12:000000000001:00"}) {
    EXPECT_EQ(platform::ParseTimeOfDay(bad), std::nullopt) << bad;
  }
}

TEST(ScriptLine, WordsAreWhatWhiteSpaceSeparates) {
  EXPECT_EQ(platform::Words("  move\t12  34\r\n"), (std::vector<std::string>{"move", "12", "34"}));
  // White space alone gives an empty list, not a list with one empty word, so a caller can tell a
  // blank line by its size.
  EXPECT_EQ(platform::Words(" \t\r\n"), std::vector<std::string>{});
  EXPECT_EQ(platform::Words("key"), std::vector<std::string>{"key"});
}

}  // namespace
