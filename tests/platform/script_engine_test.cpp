// The script language, run against a small program of its own: each pass
// paints the pointer's pixel with the number of left presses so far, beeps
// for every key and ends with the key's code as its status on Escape.
#include "platform/headless/script_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <sstream>

#include "program_info.h"
#include "tests/support/support.h"

namespace {

// Stands in for a real program: it reads keys, mouse and the close request from the machine, and
// leaves traces that a script can ask about through pixels, tones and exit status. Run has no way
// out of its own loop. It ends through machine.Exit or when the engine stops it at the end of the
// script or at a refused line. RunProbe and RunProbeOn each build a fresh machine, probe and
// engine, so the tests share no state.
struct Probe {
  explicit Probe(platform::HeadlessMachine& m) : machine(m) {}
  void Run() {
    machine.SetMode(platform::VideoMode::Graphics640x480x16);
    machine.Screen16().SetPalette(1, {10, 20, 30});
    while (true) {
      machine.MouseShow();
      const std::string key = machine.ReadKey();
      if (!key.empty()) {
        keys += key;
        // The tone lasts as long as the key has bytes, so the tones listing tells a plain key (440
        // 1) from a two-byte one such as Shift+Tab (440 2).
        machine.Tone(440, static_cast<double>(key.size()));
        // Comes after the key is stored and sounded, so Escape itself is the last byte of keys.
        if (key == "\x1b") machine.Exit(27);
      }
      if (machine.QuitRequested()) machine.Exit(5);
      // The count has to start over at each read: one press still paints 1 after several passes
      // have added to the sum.
      presses += machine.MousePressInfo(platform::kLeft).count;
      const auto s = machine.MouseRead();
      machine.Screen16().Set(s.x, s.y, static_cast<uint8_t>(presses));
      ++passes;
      machine.Idle();
    }
  }
  platform::HeadlessMachine& machine;
  int presses = 0, passes = 0;
  // Raw key bytes, which may include a zero byte, so compare with an explicit length.
  std::string keys;
};

// What is left of a run once its machine is gone. Both helpers fill it by position, so a change in
// the order of the fields must be made in their return statements too.
struct Outcome {
  std::string out, err;
  int status;
  int passes;
  std::string keys;
};

// Runs a whole script from text. The probe and both streams are declared before the engine, which
// refers to them, and so outlive it.
Outcome RunProbe(const std::string& script, const std::string& time = "12:00:00") {
  platform::HeadlessOptions o;
  o.startMicros = *platform::ParseTimeOfDay(time);
  platform::HeadlessMachine machine(o);
  Probe probe(machine);
  std::ostringstream out, err;
  platform::ScriptEngine engine(machine, out, err);
  // Adds a command of the test's own, passes, which reads the probe's counter while the program is
  // still in its loop. Returning false disowns any other command.
  engine.AddQueries([&](const std::string& c, const std::string&, std::string& os, std::string&) {
    if (c != "passes") return false;
    os += std::to_string(probe.passes) + '\n';
    return true;
  });
  std::istringstream in(script);
  const int status = engine.Run(in, [&] { probe.Run(); });
  return {out.str(), err.str(), status, probe.passes, probe.keys};
}

}  // namespace

TEST(ScriptEngine, InputQueriesAndTime) {
  const Outcome r = RunProbe(
      "# a comment\n"
      "\n"
      "move 10 20\n"
      "press left\n"
      "release left\n"
      "wait 5\n"
      "pixel 10 20\n"
      "move 900 -4\n"
      "press left\n"
      "wait 0\n"
      "pixel 639 0\n"
      "palette 1\n"
      "time\n"
      "wait 1000\n"
      "time\n"
      "passes\n"
      "echo done and  dusted\n",
      "08:30:00.50");
  // This is the engine's status for the script, not the program's own exit code, which appears in
  // the output as an exit line.
  EXPECT_EQ(r.status, 0) << r.err;
  // Tick resolution: 08:30:00.505 is tick 557128, which began at 30600.48 s;
  // a second later tick 557146 began at 30601.47 s.
  EXPECT_EQ(r.out,
            "1\n"
            "0\n"  // wait 0 lets no pass run
            "10 20 30\n"
            "30600.48\n"
            "30601.47\n"
            "1007\n"  // the first pass, one per virtual millisecond, and the release taken at once
            "done and  dusted\n");
}

// The euro sign and a lone Shift yield no key, so six bytes arrive: a, é as 0x82, the pair 0 and
// 0x0f for Shift+Tab, A from code 65, and Escape. The tones are listed before Escape is pressed,
// so its tone is absent.
TEST(ScriptEngine, KeysAndTonesAndTheProgramsExit) {
  const Outcome r =
      RunProbe("type aé€\nkey shift\nkey shift+tab\nkey 65\nwait 10\ntones\nkey esc\nwait 10\nthis is never read\n");
  EXPECT_EQ(r.status, 0) << r.err;
  // The literal is split because the A would otherwise be read as another hex digit of \x0f, and
  // the length 6 keeps the zero byte from ending the string.
  EXPECT_EQ(r.keys, std::string("a\x82\0\x0f"
                                "A\x1b",
                                6));
  EXPECT_EQ(r.out, "440 1\n440 1\n440 2\n440 1\nend\nexit 27\n");
}

TEST(ScriptEngine, CloseIsARequestToEnd) {
  const Outcome r = RunProbe("close\nwait 1\n");
  EXPECT_EQ(r.out, "exit 5\n");
}

TEST(ScriptEngine, EndOfScriptStopsTheProgramWhereItIs) {
  const Outcome r = RunProbe("wait 3\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
  // One pass runs before the first wait, then one for each of the 3 milliseconds.
  EXPECT_EQ(r.passes, 4);
}

TEST(ScriptEngine, AMalformedLineNamesItsNumberAndEndsWithStatusTwo) {
  // Several cases sit just past a bound: column 640 where the last is 639, colour 16 of 0 to 15,
  // and 86400001 ms, one more than a day. The largest 64-bit value would overflow if it were
  // turned into microseconds before the check.
  for (const char* bad :
       {"wait -1", "wait 1.5", "move 1", "press both", "key nokey", "pixel 640 0", "palette 16", "frobnicate",
        "tones now", "shot", "wait 86400001", "wait 9223372036854775807", "wait 99999999999999"}) {
    const Outcome r = RunProbe(std::string("wait 1\n# fine\n") + bad + "\necho not reached\n");
    EXPECT_EQ(r.status, 2) << bad;
    // The bad line is third only if the comment above it is counted as well.
    EXPECT_NE(r.err.find("line 3"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(bad), std::string::npos) << r.err;
    EXPECT_EQ(r.out.find("not reached"), std::string::npos);
  }
}

TEST(ScriptEngine, LinesWithCarriageReturnsAndVeryLongLines) {
  // A line may start with carriage returns (a file edited on another
  // system): the command and its text are still found.
  const Outcome r = RunProbe("\r\rtype ALICE\r\nwait 10\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.keys, "ALICE");
  // An unknown line of 10 MB: the message quotes its start only.
  const Outcome longLine = RunProbe(std::string(10'000'000, 'x') + "\n");
  EXPECT_EQ(longLine.status, 2);
  EXPECT_LT(longLine.err.size(), 200u);
  EXPECT_NE(longLine.err.find("xxx..."), std::string::npos) << longLine.err;
}

TEST(ScriptEngine, TheSameScriptGivesTheSameOutput) {
  const std::string script = "move 5 5\npress left\nwait 17\nrelease left\nwait 300\npixel 5 5\npasses\ntime\n";
  // Holds because time is virtual: the clock starts at the given time and moves with the script,
  // not with the speed of the host.
  EXPECT_EQ(RunProbe(script).out, RunProbe(script).out);
}

TEST(ScriptEngine, CommandLine) {
  std::string error;
  auto cl = platform::ParseHeadlessCommandLine({"--dir", "/x", "--time", "23:59:58.25", "s.txt"}, false, error);
  ASSERT_TRUE(cl) << error;
  EXPECT_EQ(cl->machine.dir, "/x");
  // 23:59:58.25 is 86398.25 seconds after midnight, here in microseconds.
  EXPECT_EQ(cl->machine.startMicros, 86'398'250'000);
  EXPECT_EQ(cl->script, "s.txt");
  EXPECT_FALSE(platform::ParseHeadlessCommandLine({"--time", "25:00:00"}, false, error));
  EXPECT_FALSE(platform::ParseHeadlessCommandLine({"--frame-us", "10"}, false, error));
  // The second argument, true here, marks a program that has no files; the same --dir was accepted
  // above with false. The frame length works the other way round and is taken only with true.
  EXPECT_FALSE(platform::ParseHeadlessCommandLine({"--dir", "/x"}, true, error)) << "a program with no files";
  EXPECT_FALSE(platform::ParseHeadlessCommandLine({"--rawvf", "x.rawvf"}, true, error));
  EXPECT_FALSE(platform::ParseHeadlessCommandLine({"--frame-us", "9223372036854775807"}, true, error));
  // Must directly follow the call it checks, as every call shares the one error string.
  EXPECT_NE(error.find("a day"), std::string::npos) << error;
  // Exactly a day, 86400 seconds in microseconds, is still allowed.
  EXPECT_TRUE(platform::ParseHeadlessCommandLine({"--frame-us", "86400000000"}, true, error));
  auto frame = platform::ParseHeadlessCommandLine({"--frame-us", "250"}, true, error);
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->frameMicros, 250);

  // A program's own option is known to its runner only, and wants a value.
  const std::vector<platform::HeadlessOption> own = {{"--out", "FILE", false}};
  auto given = platform::ParseHeadlessCommandLine({"--out", "o.txt", "s.txt"}, false, own, error);
  ASSERT_TRUE(given) << error;
  EXPECT_EQ(given->Option("--out"), "o.txt");
  EXPECT_EQ(given->Option("--other"), "");
  EXPECT_EQ(given->script, "s.txt");
  EXPECT_FALSE(platform::ParseHeadlessCommandLine({"--out", "o.txt"}, false, error));
  EXPECT_FALSE(platform::ParseHeadlessCommandLine({"--out"}, false, own, error));
}

namespace {

// An input that never ends and has no newline, counting what was taken.
class Endless : public std::streambuf {
 public:
  size_t taken = 0;

 protected:
  // Called whenever the buffer is used up. It hands out another 1024 bytes and never reports the
  // end, so only the reader's own limit can stop the reading.
  int_type underflow() override {
    chunk_.assign(1024, 'x');
    setg(chunk_.data(), chunk_.data(), chunk_.data() + chunk_.size());
    taken += chunk_.size();
    return traits_type::to_int_type('x');
  }

 private:
  std::string chunk_;
};

// Like RunProbe, but on lines the caller supplies, so that a test can choose how the bytes arrive
// or fail. It adds no passes command. A nonzero frameMicros sets the time step taken at a key
// read.
Outcome RunProbeOn(platform::ScriptLines& lines, int64_t frameMicros = 0) {
  platform::HeadlessOptions o;
  o.keyReadStepMicros = frameMicros;
  platform::HeadlessMachine machine(o);
  Probe probe(machine);
  std::ostringstream out, err;
  platform::ScriptEngine engine(machine, out, err);
  const int status = engine.Run(lines, [&] { probe.Run(); });
  return {out.str(), err.str(), status, probe.passes, probe.keys};
}

}  // namespace

TEST(ScriptEngine, LinesUpToTheLimitAreReadLongerOnesRefusedUnread) {
  const size_t limit = platform::ScriptLines::kMaxLineBytes;
  const struct {
    size_t length;  // of the echo line, without its newline
    bool read;
  } cases[] = {{limit - 1, true}, {limit, true}, {limit + 1, false}, {1'000'000, false}};
  for (const auto& c : cases) {
    // The 5 is the length of "echo " with its blank: for 4096 bytes, 4091 letters follow.
    const std::string echo = "echo " + std::string(c.length - 5, 'y');
    const Outcome r = RunProbe("wait 1\n" + echo + "\necho after\n");
    if (c.read) {
      EXPECT_EQ(r.status, 0) << c.length << ": " << r.err;
      EXPECT_EQ(r.out, echo.substr(5) + "\nafter\n") << c.length;
    } else {
      EXPECT_EQ(r.status, 2) << c.length;
      EXPECT_EQ(r.out, "") << c.length << ": nothing of it is echoed, nothing after it read";
      EXPECT_NE(r.err.find("line 2: longer than 4096 bytes: echo yyy"), std::string::npos) << r.err;
      EXPECT_LT(r.err.size(), 200u);
    }
  }
}

TEST(ScriptEngine, AnEndlessLineIsRefusedAfterItsFirstBytes) {
  Endless endless;
  std::istream in(&endless);
  platform::ScriptLines lines(platform::ScriptLines::FromStream(in));
  const Outcome r = RunProbeOn(lines);
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("line 1: longer than 4096 bytes"), std::string::npos) << r.err;
  // Bytes are counted by the 1024-byte chunk, so 8192 is eight refills, twice the line limit,
  // which leaves room for reading ahead.
  EXPECT_LE(endless.taken, 8192u) << "read on past the limit";
}

TEST(ScriptEngine, AnInputThatEndsInsideALineOrCannotBeReadIsReported) {
  {
    const Outcome r = RunProbe("wait 1\necho whole\necho cut");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "whole\n") << "the cut line is not run";
    EXPECT_NE(r.err.find("line 3: the script ends inside this line (no newline after it)"), std::string::npos) << r.err;
  }
  {
    int calls = 0;
    platform::ScriptLines lines([&calls](char* buffer, size_t size) -> long {
      if (calls++ == 0) {
        const std::string first = "echo read\n";
        first.copy(buffer, std::min(size, first.size()));
        return static_cast<long>(first.size());
      }
      errno = EIO;
      return -1;
    });
    const Outcome r = RunProbeOn(lines);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "read\n");
    EXPECT_NE(r.err.find("line 2: cannot read the script: Input/output error"), std::string::npos) << r.err;
  }
  {  // An empty input, and one that ends with its newline, are whole.
    EXPECT_EQ(RunProbe("").status, 0);
    EXPECT_EQ(RunProbe("echo x\n").err, "");
  }
}

TEST(ScriptEngine, FramesAreRefusedForAProgramThatIdlesNamingTheOnesThatRunByFrames) {
  platform::HeadlessMachine machine(platform::HeadlessOptions{});
  Probe probe(machine);
  std::ostringstream out, err;
  // Built by hand because the helpers pass no program list, from which the message takes the name
  // of the program that runs by frames.
  platform::ScriptEngine engine(machine, out, err, program_info::kPrograms);
  std::istringstream in("echo before\nframes 10 1000\necho after\n");
  EXPECT_EQ(engine.Run(in, [&] { probe.Run(); }), 2);
  EXPECT_EQ(out.str(), "before\n");
  EXPECT_NE(err.str().find("line 2: frames is for a program that runs by frames (TIRMOL)"), std::string::npos)
      << err.str();
}

TEST(ScriptEngine, TheFramesAScriptAsksForAreBoundedBeforeTheyRun) {
  // Frames of 10 us: a second is 100 000 frames, a day 8.64 billion.
  std::istringstream script("wait 1000\necho ran\nwait 86400000\necho not reached\n");
  platform::ScriptLines lines(platform::ScriptLines::FromStream(script));
  const Outcome r = RunProbeOn(lines, 10);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "ran\n");
  EXPECT_NE(r.err.find("line 3: the script asks for more than 100000000 frames in all"), std::string::npos) << r.err;
  // The first wait accounts for about 100 000 passes. The limit leaves twice that, far below the
  // billions the refused wait would add.
  EXPECT_LT(r.passes, 200'000) << "the refused wait ran";
}
