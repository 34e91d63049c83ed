// The settings file when it cannot be kept: the game goes on, says so once
// at start and once at the end, and ends with status 1 instead of 0. And
// the file when the game does not end as it should: what changed is on
// disk already, and two copies of the game keep each other's records.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <sstream>

#include "game/play/game.h"
#include "game/queries.h"
#include "game/storage/settings.h"
#include "platform/headless/script_engine.h"
#include "tests/support/support.h"

using testing_support::RunVeska;
using testing_support::TempDir;

namespace {

struct Outcome {
  testing_support::ScriptResult result;
  std::string err;
};

Outcome Play(const TempDir& dir, bool readOnlyFiles = false) {
  testing::internal::CaptureStderr();
  auto r = RunVeska(testing_support::ClickAt(320, 276) + "wait 1000\nstate\nclose\nwait 10\n", dir.path(), "12:00:00",
                    readOnlyFiles);
  return {r, testing::internal::GetCapturedStderr()};
}

}  // namespace

TEST(NothingLost, WhatIsNotARegularFileIsNeitherReadNorWritten) {
  const struct {
    const char* what;
    std::function<void(const std::string& path)> make;
    const char* why;
  } cases[] = {
      {"a device (a link to it)", [](const std::string& p) { std::filesystem::create_symlink("/dev/full", p); },
       "not a regular file (a device)"},
      {"a named pipe", [](const std::string& p) { mkfifo(p.c_str(), 0644); }, "not a regular file (a named pipe)"},
      {"a named pipe nobody may write", [](const std::string& p) { mkfifo(p.c_str(), 0444); },
       "not a regular file (a named pipe)"},
      {"a socket",
       [](const std::string& p) {
         const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
         sockaddr_un a{};
         a.sun_family = AF_UNIX;
         std::snprintf(a.sun_path, sizeof a.sun_path, "%s", p.c_str());
         bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
         close(fd);
       },
       "not a regular file (a socket)"},
      {"a link to a missing file", [](const std::string& p) { std::filesystem::create_symlink(p + ".elsewhere", p); },
       "a symbolic link to a missing file (not followed)"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    const std::string path = dir.File("VESKA.CFG");
    c.make(path);
    const auto o = Play(dir);
    ASSERT_FALSE(o.result.lines.empty()) << c.what;
    EXPECT_EQ(testing_support::StateValue(o.result.lines[0], "columns"), 9) << c.what << ": played with the defaults";
    EXPECT_EQ(o.result.lines.back(), "exit 1") << c.what;
    EXPECT_NE(o.err.find("VESKA.CFG: cannot open the settings file: " + std::string(c.why)), std::string::npos)
        << c.what << ": " << o.err;
    EXPECT_NE(o.err.find("VESKA.CFG: cannot write the settings file: " + std::string(c.why)), std::string::npos)
        << c.what << ": " << o.err;
    EXPECT_FALSE(std::filesystem::exists(path + ".elsewhere")) << c.what << ": created through the link";
  }
}

TEST(NothingLost, ALinkToAnExistingFileIsFollowed) {
  TempDir dir, elsewhere;
  testing_support::WriteFile(elsewhere.File("kept.cfg"), {1, 0});
  std::filesystem::create_symlink(elsewhere.File("kept.cfg"), dir.File("VESKA.CFG"));
  const auto o = Play(dir);
  EXPECT_EQ(testing_support::StateValue(o.result.lines[0], "columns"), 16) << o.err;
  EXPECT_EQ(o.result.lines.back(), "exit 0") << o.err;
  EXPECT_EQ(testing_support::ReadFile(elsewhere.File("kept.cfg")).size(), 71u);
  EXPECT_TRUE(std::filesystem::is_symlink(dir.File("VESKA.CFG")));
}

TEST(NothingLost, ANamedPipeThePlayerCannotWriteDoesNotHangTheGame) {
  // Permissions mean nothing to root: the game then runs in a child that
  // has given up root. Where that is not possible the case above (a pipe
  // of mode 0444) is all there is.
  const bool root = geteuid() == 0;
  TempDir dir;
  const std::string path = dir.File("VESKA.CFG");
  ASSERT_EQ(mkfifo(path.c_str(), 0444), 0);
  if (root && (chown(dir.path().c_str(), 65534, 65534) != 0 || chown(path.c_str(), 0, 0) != 0)) {
    GTEST_SKIP() << "cannot hand the folder to the user nobody";
  }
  const pid_t child = fork();
  if (child == 0) {
    alarm(20);  // a hang ends the child, and the test fails
    if (root && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(77);
    if (access(path.c_str(), W_OK) == 0) _exit(77);
    const auto o = Play(dir);
    const bool ok = !o.result.lines.empty() && o.result.lines.back() == "exit 1" &&
                    o.err.find("not a regular file (a named pipe)") != std::string::npos;
    _exit(ok ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 77) GTEST_SKIP() << "cannot run as a user who may not write the pipe";
  EXPECT_TRUE(WIFEXITED(status)) << "the game hung on the pipe (signal " << WTERMSIG(status) << ")";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the game did not end as it should";
}

TEST(NothingLost, TwoCopiesSavingAtTheSameMomentLoseNothing) {
  // Two processes save at once, again and again: each adds its own record
  // (A the easy level's, B the medium one's) to what the file holds; after
  // both, both records must be there.
  TempDir dir;
  const std::string path = dir.File("VESKA.CFG");
  const int kRounds = 1000;
  struct Saver {
    pid_t pid;
    int go, done;
  };
  auto spawn = [&](size_t level, const char* name) {
    int go[2], done[2];
    if (pipe(go) != 0 || pipe(done) != 0) std::abort();
    const pid_t pid = fork();
    if (pid == 0) {
      close(go[1]);
      close(done[0]);
      char c;
      while (read(go[0], &c, 1) == 1 && c == 'g') {
        veska::SavedState s;
        s.records.bestTime[level] = 100;
        s.records.bestName[level] = veska::MakeName(name);
        std::string error;
        c = veska::SaveSettings(path, s, error) ? 'y' : 'n';
        if (write(done[1], &c, 1) != 1) break;
      }
      _exit(0);
    }
    close(go[0]);
    close(done[1]);
    return Saver{pid, go[1], done[0]};
  };
  Saver savers[2] = {spawn(0, "A"), spawn(1, "B")};
  int lost = 0, failed = 0;
  for (int round = 0; round < kRounds; ++round) {
    testing_support::WriteFile(path, {});
    for (const Saver& s : savers) ASSERT_EQ(write(s.go, "g", 1), 1);
    for (const Saver& s : savers) {
      char c = 0;
      ASSERT_EQ(read(s.done, &c, 1), 1);
      failed += c != 'y';
    }
    const auto back = veska::Decode(testing_support::ReadFile(path));
    lost += back.records.bestTime[0] != 100 || back.records.bestTime[1] != 100;
  }
  for (const Saver& s : savers) {
    // Each child holds the other's pipes too: the end is said, not closed.
    EXPECT_EQ(write(s.go, "q", 1), 1);
    close(s.go);
    close(s.done);
    waitpid(s.pid, nullptr, 0);
  }
  EXPECT_EQ(failed, 0);
  EXPECT_EQ(lost, 0) << "of " << kRounds << " rounds";
}

TEST(NothingLost, ADirectoryOfThatName) {
  TempDir dir;
  std::filesystem::create_directory(dir.File("VESKA.CFG"));
  const auto o = Play(dir);
  EXPECT_EQ(o.result.lines.back(), "exit 1");
  EXPECT_NE(o.err.find("cannot open the settings file: Is a directory (using the defaults)"), std::string::npos)
      << o.err;
  EXPECT_NE(o.err.find("were not saved"), std::string::npos) << o.err;
  EXPECT_TRUE(std::filesystem::is_directory(dir.File("VESKA.CFG")));
}

TEST(NothingLost, AReadOnlyFileIsReadAndTheFailedSaveReported) {
  TempDir dir;
  testing_support::WriteFile(dir.File("VESKA.CFG"), {1, 0});
  chmod(dir.File("VESKA.CFG").c_str(), 0444);
  // Permissions do not stop root: there the machine refuses the writes.
  const auto o = Play(dir, geteuid() == 0);
  EXPECT_EQ(testing_support::StateValue(o.result.lines[0], "columns"), 16);
  EXPECT_EQ(o.result.lines.back(), "exit 1");
  EXPECT_NE(o.err.find("Permission denied"), std::string::npos) << o.err;
  EXPECT_EQ(testing_support::ReadFile(dir.File("VESKA.CFG")), (std::vector<uint8_t>{1, 0})) << "left as it was";
}

TEST(NothingLost, ARequestToEndDuringTheNameEntryKeepsTheRecordAndTheName) {
  TempDir dir;
  // A first time beats 999: the record is set when the game is won, and the
  // name typed so far goes with it when the program is asked to end.
  const std::string start = testing_support::ClickAt(320, 276) + "wait 10\n";
  const std::string clicks = testing_support::ClearBoard(start, dir.path(), 9, 9, 248, 204);
  const auto r = RunVeska(start + clicks + "wait 100\ntype Eva\nwait 300\nclose\nwait 100\n", dir.path());
  EXPECT_EQ(r.lines.back(), "exit 0");
  const auto bytes = testing_support::ReadFile(dir.File("VESKA.CFG"));
  ASSERT_EQ(bytes.size(), 71u);
  EXPECT_LT(bytes[8], 10);
  EXPECT_EQ(std::string(bytes.begin() + 10, bytes.begin() + 13), "Eva");
}

namespace {
const std::string kStartClock = testing_support::ClickAt(320, 276) + "wait 10\n";
// The 9x9 window's OK button in the new-record dialog.
const std::string kOk = testing_support::ClickAt(340, 298) + "wait 100\n";
}  // namespace

TEST(NothingLost, WhatChangedIsOnDiskBeforeTheEnd) {
  // Each script stops without closing, as if the power went off.
  const struct {
    const char* what;
    bool win;
    std::string after;
    int level;
    std::string name;  // of the easy level's record; empty: no record
  } cases[] = {
      {"a record accepted with Enter", true, "type Eva\nwait 300\nkey enter\nwait 100\n", 0, "Eva"},
      {"a record accepted with OK and no name: the default name", true, kOk, 0, "An\x93nimo"},
      {"the settings dialog applied Medio", false,
       "move 300 145\nwait 2\npress left\nrelease left\nwait 100\n" + testing_support::ClickAt(270, 229) +
           "wait 200\nkey esc\nwait 100\n",
       1, ""},
  };
  for (const auto& c : cases) {
    TempDir dir;
    const std::string clicks = c.win ? testing_support::ClearBoard(kStartClock, dir.path(), 9, 9, 248, 204) : "";
    const auto r = RunVeska(kStartClock + clicks + "wait 100\n" + c.after + "wait 100\n", dir.path());
    EXPECT_EQ(r.lines.size(), 0u) << c.what << ": still running when the power went";
    const auto bytes = testing_support::ReadFile(dir.File("VESKA.CFG"));
    ASSERT_EQ(bytes.size(), 71u) << c.what;
    EXPECT_EQ(bytes[0], c.level) << c.what;
    if (!c.name.empty()) {
      EXPECT_LT(bytes[8] + 256 * bytes[9], 999) << c.what;
      EXPECT_EQ(std::string(bytes.begin() + 10, bytes.begin() + 10 + static_cast<long>(c.name.size())), c.name)
          << c.what;
    }
    // The next start plays with it: the record is still there.
    const auto next = RunVeska("wait 10\nrecords\nstate\n", dir.path());
    ASSERT_EQ(next.lines.size(), 4u) << c.what;
    EXPECT_EQ(next.lines[0].substr(0, 4) == "999 ", c.name.empty()) << c.what << ": " << next.lines[0];
    EXPECT_EQ(testing_support::StateValue(next.lines[3], "level"), c.level) << c.what;
  }
}

TEST(NothingLost, TwoCopiesInOneFolderKeepTheBetterRecord) {
  TempDir dir;
  // Copy B starts first, with no records, and stays open.
  platform::HeadlessOptions options;
  options.dir = dir.path();
  options.startMicros = 12LL * 3600 * 1'000'000;
  testing_support::DrivenVeska copyB(options);
  auto& game = copyB.game;
  auto& b = copyB.engine;
  b.Start([&] { game.Run(); });
  std::string error;
  ASSERT_TRUE(b.Execute("wait 100", error)) << error;

  // Copy A wins, names the record ALICE and closes.
  const std::string clicks = testing_support::ClearBoard(kStartClock, dir.path(), 9, 9, 248, 204);
  const auto a = RunVeska(
      kStartClock + clicks + "wait 100\ntype ALICE\nwait 400\nkey enter\nwait 100\nclose\nwait 10\n", dir.path());
  ASSERT_EQ(a.lines.back(), "exit 0") << a.err;

  // B closes later: ALICE's record stays, and B's own settings are written.
  ASSERT_TRUE(b.Execute("close", error));
  ASSERT_TRUE(b.Execute("wait 100", error));
  ASSERT_TRUE(b.Ended());
  b.Finish(0);
  const auto bytes = testing_support::ReadFile(dir.File("VESKA.CFG"));
  ASSERT_EQ(bytes.size(), 71u);
  EXPECT_LT(bytes[8], 20);
  EXPECT_EQ(std::string(bytes.begin() + 10, bytes.begin() + 15), "ALICE");
}

TEST(NothingLost, AskedToEndInTheSettingsDialogKeepsWhatWasChosen) {
  TempDir dir;
  const auto r = RunVeska("move 300 145\nwait 2\npress left\nrelease left\nwait 100\n" +
                              testing_support::ClickAt(270, 244) + "wait 200\nclose\nwait 100\n",
                          dir.path());
  EXPECT_EQ(r.lines.back(), "exit 0");
  const auto bytes = testing_support::ReadFile(dir.File("VESKA.CFG"));
  ASSERT_EQ(bytes.size(), 71u);
  const auto back = veska::Decode(bytes);
  EXPECT_EQ(back.settings.level, 2) << "Dificil, as the dialog's own close would apply it";
  EXPECT_EQ(bytes[2], 30) << "with its board";
  EXPECT_EQ(bytes[4], 16);
  EXPECT_EQ(bytes[6], 99);
}

namespace {

// A script's whole output (with the screen's hash at the end) on the game,
// the runner's way or with every idle pass run one by one.
std::string RunEveryPass(const std::string& script, const std::string& time, bool skipIdleSpans) {
  TempDir dir;
  platform::HeadlessOptions options;
  options.dir = dir.path();
  options.startMicros = *platform::ParseTimeOfDay(time);
  options.skipIdleSpans = skipIdleSpans;
  testing_support::DrivenVeska v(options);
  std::istringstream in(script + "tones\ntime\nstate\nboard\n");
  const int status = v.engine.Run(in, [&] { v.game.Run(); });
  return v.out.str() + v.err.str() + "status " + std::to_string(status) + " hash " +
         std::to_string(testing_support::ScreenHash(v.machine)) + " file " +
         std::to_string(testing_support::ReadFile(dir.File("VESKA.CFG")).size());
}

}  // namespace

TEST(NothingLost, SkippingIdlePassesChangesNothingTheScriptSees) {
  using testing_support::ClickAt;
  const struct {
    const char* what;
    std::string script;
    const char* time;
  } cases[] = {
      {"the clock running for minutes", kStartClock + "wait 100000\nstate\nwait 33\ntime\nwait 200000\n", "12:00:00"},
      {"the clock running over midnight", kStartClock + "wait 30000\nstate\ntime\n", "23:59:50"},
      {"the settings dialog open, typed into, closed by a key",
       kStartClock + "wait 5000\nmove 300 145\nwait 2\npress left\nrelease left\nwait 20000\n" + ClickAt(270, 302) +
           "wait 3000\ntype 12\nwait 5000\nstate\nkey enter\nwait 4000\nstate\n",
       "12:00:00"},
      {"the best times open for long, clicked beside",
       kStartClock + "wait 1500\nmove 350 145\nwait 2\npress left\nrelease left\nwait 7000\nstate\n" +
           ClickAt(420, 190) + "wait 7000\nstate\n",
       "12:00:00"},
      {"a drag held for long",
       kStartClock + "move 300 128\nwait 5\npress left\nwait 9000\nmove 200 100\nwait 9000\n" +
           "release left\nwait 3000\nstate\n",
       "12:00:00"},
      {"a refused key beeps in the dialog",
       "move 300 145\nwait 2\npress left\nrelease left\nwait 200\n" + ClickAt(270, 302) +
           "wait 300\ntype 1234\nwait 2000\nclose\nwait 1000\n",
       "08:00:00"},
  };
  for (const auto& c : cases) {
    const std::string skipped = RunEveryPass(c.script, c.time, true);
    EXPECT_EQ(skipped, RunEveryPass(c.script, c.time, false)) << c.what;
    EXPECT_EQ(skipped.find("status 0"), skipped.find("status ")) << c.what << ": " << skipped;
  }
}

TEST(NothingLost, TheDisplayLostInADialogKeepsWhatItsCloseWould) {
  // The real machine's end when its display is gone: the program does not
  // come back, and what was registered for it runs. Here between two steps
  // of a script, in each dialog.
  using testing_support::ClickAt;
  const std::string settings = "move 300 145\nwait 2\npress left\nrelease left\nwait 200\n";
  const struct {
    const char* what;
    std::string script;
    bool win;
    std::vector<int16_t> want;  // level, columns, rows, mines
    std::string name;           // of the easy level's record, when won
  } cases[] = {
      {"Medio chosen", settings + ClickAt(270, 229) + "wait 200\n", false, {1, 16, 16, 40}, ""},
      {"a custom size typed",
       settings + ClickAt(270, 300) + "wait 200\nkey backspace\nwait 100\ntype 12\nwait 300\n",
       false,
       {3, 9, 12, 10},
       ""},
      {"nothing chosen", settings + "wait 500\n", false, {0, 9, 9, 10}, ""},
      {"the best times open", "move 350 145\nwait 2\npress left\nrelease left\nwait 500\n", false, {0, 9, 9, 10}, ""},
      {"a name typed for a record", "wait 100\ntype Lia\nwait 400\n", true, {0, 9, 9, 10}, "Lia"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    const std::string clicks = c.win ? testing_support::ClearBoard(kStartClock, dir.path(), 9, 9, 248, 204) : "";
    platform::HeadlessOptions options;
    options.dir = dir.path();
    options.startMicros = 12LL * 3600 * 1'000'000;
    testing_support::DrivenVeska v(options);
    auto& engine = v.engine;
    engine.Start([&] { v.game.Run(); });
    std::istringstream script((c.win ? kStartClock + clicks : std::string()) + c.script);
    std::string line, error;
    while (std::getline(script, line)) {
      ASSERT_TRUE(engine.Execute(line, error)) << c.what << ": " << error;
    }
    ASSERT_FALSE(engine.Ended()) << c.what;
    v.machine.RunAbruptEnd();
    const auto bytes = testing_support::ReadFile(dir.File("VESKA.CFG"));
    ASSERT_EQ(bytes.size(), 71u) << c.what;
    for (size_t i = 0; i < 4; ++i) {
      EXPECT_EQ(bytes[2 * i] + 256 * bytes[2 * i + 1], c.want[i]) << c.what << ": field " << i;
    }
    if (!c.name.empty()) {
      EXPECT_EQ(std::string(bytes.begin() + 10, bytes.begin() + 13), c.name) << c.what;
    }
    engine.Finish(0);
  }
}
