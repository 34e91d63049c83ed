// A best game's replay beside the settings file is always the game of the
// record the file keeps: two copies of the game in one folder set records
// one after the other, in both orders, and the replay there replays to
// the time in the file; a record whose save was kept pending gets its
// replay when the next start writes it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <sstream>

#include "game/storage/settings.h"
#include "platform/files_beside.h"
#include "tests/support/support.h"

using testing_support::ReadFile;
using testing_support::RunVeska;
using testing_support::TempDir;

namespace {

const std::string kStartClock = testing_support::ClickAt(320, 276) + "wait 10\n";

std::string NameEntry(const std::string& name) {
  return "wait 100\ntype " + name + "\nwait 400\nkey enter\nwait 100\n";
}

// The time a best game's replay wins in, played by the runner in a folder
// of its own; -1 when it does not end won.
int ReplayedSeconds(const std::string& replayPath) {
  TempDir fresh;
  const auto bytes = ReadFile(replayPath);
  std::string script(bytes.begin(), bytes.end());
  testing_support::WriteFile(fresh.File("asked.rep"), {});
  std::FILE* f = std::fopen(fresh.File("asked.rep").c_str(), "wb");
  script += "state\n";
  std::fwrite(script.data(), 1, script.size(), f);
  std::fclose(f);
  const std::string command = std::string(VESKA_HEADLESS) + " --dir " + fresh.path() + " " + fresh.File("asked.rep");
  std::FILE* out = popen(command.c_str(), "r");
  std::string answer;
  char buffer[4096];
  while (const size_t n = std::fread(buffer, 1, sizeof buffer, out)) answer.append(buffer, n);
  pclose(out);
  if (testing_support::StateValue(answer, "gameState") != 3) return -1;
  return testing_support::StateValue(answer, "elapsedSeconds");
}

}  // namespace

TEST(BestReplay, TwoCopiesInOneFolderKeepTheReplayOfTheRecordTheFileKeeps) {
  const struct {
    const char* what;
    bool otherFaster;  // the other copy's record, saved first, is the better
  } cases[] = {{"the other copy's better record saved first", true},
               {"the other copy's worse record saved first", false}};
  for (const auto& c : cases) {
    TempDir dir;
    // This copy starts first and stays open while the other plays.
    platform::HeadlessOptions options;
    options.dir = dir.path();
    options.startMicros = 12LL * 3600 * 1'000'000;
    testing_support::DrivenVeska mine(options);
    mine.engine.Start([&] { mine.game.Run(); });
    std::string error;
    ASSERT_TRUE(mine.engine.Execute("wait 100", error)) << error;

    // The slower game waits 20 s before its clicks.
    const std::string slow = "wait 20000\n";
    const std::string theirStart = kStartClock + (c.otherFaster ? "" : slow);
    const std::string theirs = theirStart + testing_support::ClearBoard(theirStart, dir.path(), 9, 9, 248, 204);
    const auto other = RunVeska(theirs + NameEntry("BOB") + "close\nwait 10\n", dir.path());
    ASSERT_EQ(other.lines.back(), "exit 0") << c.what << ": " << other.err;
    const auto theirReplay = ReadFile(dir.File("VESKA-1.REP"));
    ASSERT_FALSE(theirReplay.empty()) << c.what;
    const int16_t theirTime = veska::Decode(ReadFile(dir.File("VESKA.CFG"))).records.bestTime[0];

    // This copy wins after, beating the 999 it read at its start.
    const std::string myStart = kStartClock + (c.otherFaster ? slow : "");
    const std::string clicks = testing_support::ClearBoard("wait 100\n" + myStart, dir.path(), 9, 9, 248, 204);
    std::istringstream script(myStart + clicks + NameEntry("ANN") + "state\n");
    for (std::string line; std::getline(script, line);) ASSERT_TRUE(mine.engine.Execute(line, error)) << error;
    const auto kept = veska::Decode(ReadFile(dir.File("VESKA.CFG"))).records;
    const int myTime = testing_support::StateValue(mine.out.str(), "elapsedSeconds");
    ASSERT_NE(myTime, theirTime) << c.what;
    EXPECT_EQ(kept.bestTime[0], c.otherFaster ? theirTime : myTime) << c.what;
    EXPECT_EQ(ReadFile(dir.File("VESKA-1.REP")) == theirReplay, c.otherFaster) << c.what;
    EXPECT_EQ(ReplayedSeconds(dir.File("VESKA-1.REP")), kept.bestTime[0]) << c.what << ": the replay beside the file";
    ASSERT_TRUE(mine.engine.Execute("close", error));
    ASSERT_TRUE(mine.engine.Execute("wait 10", error));
    mine.engine.Finish(0);
  }
}

TEST(BestReplay, ARecordKeptPendingGetsItsReplayAtTheNextStart) {
  // Another program holds the saves' lock (stopped in its save) while a
  // record is set and the game ends: both saves are kept pending, and the
  // replay with them; the next start writes the record to the file and
  // gives the replay its name, an older replay of a worse time replaced.
  TempDir dir;
  const std::string cfg = dir.File("VESKA.CFG");
  testing_support::WriteFile(dir.File("VESKA-1.REP"), {'o', 'l', 'd'});
  const int lock = open((cfg + veska::kLockFileSuffix).c_str(), O_WRONLY | O_CREAT, 0222);
  struct flock held {};
  held.l_type = F_WRLCK;
  held.l_whence = SEEK_SET;
  ASSERT_EQ(fcntl(lock, F_OFD_SETLK, &held), 0);
  const std::string clicks = testing_support::ClearBoard(kStartClock, dir.path(), 9, 9, 248, 204);
  testing::internal::CaptureStderr();
  const auto r = RunVeska(kStartClock + clicks + NameEntry("PIA") + "close\nwait 10\n", dir.path());
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(r.lines.back(), "exit 1");
  EXPECT_NE(said.find("another program keeps it locked"), std::string::npos) << said;
  EXPECT_EQ(ReadFile(dir.File("VESKA-1.REP")), (std::vector<uint8_t>{'o', 'l', 'd'})) << "written before the file";
  EXPECT_EQ(veska::Decode(ReadFile(cfg)).records.bestTime[0], 999);
  close(lock);

  RunVeska("wait 10\n", dir.path());
  const auto kept = veska::Decode(ReadFile(cfg)).records;
  EXPECT_LT(kept.bestTime[0], 999);
  EXPECT_EQ(ReplayedSeconds(dir.File("VESKA-1.REP")), kept.bestTime[0]) << "the replay beside the file";
  for (const char* name : {"VESKA.CFG", "VESKA-1.REP"}) {
    EXPECT_TRUE(platform::FilesBeside(dir.File(name), veska::kPendingFileInfix).empty()) << name << ": left pending";
  }
}
