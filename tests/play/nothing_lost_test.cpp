// The settings file when it cannot be kept: the game goes on, says so once
// at start and once at the end, and ends with status 1 instead of 0.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "tests/support/support.h"

using testing_support::RunVeska;
using testing_support::TempDir;

namespace {

struct Outcome {
  testing_support::ScriptResult result;
  std::string err;
};

Outcome Play(const TempDir& dir) {
  testing::internal::CaptureStderr();
  auto r = RunVeska(testing_support::ClickAt(320, 276) + "wait 1000\nstate\nclose\nwait 10\n", dir.path());
  return {r, testing::internal::GetCapturedStderr()};
}

}  // namespace

TEST(NothingLost, ADeviceThatRefusesWrites) {
  TempDir dir;
  std::filesystem::create_symlink("/dev/full", dir.File("VESKA.CFG"));
  const auto o = Play(dir);
  EXPECT_EQ(testing_support::StateValue(o.result.lines[0], "columns"), 9) << "played with the defaults";
  EXPECT_EQ(o.result.lines.back(), "exit 1");
  EXPECT_NE(o.err.find("VESKA.CFG: cannot write the settings file: No space left on device"), std::string::npos)
      << o.err;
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
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not stop root";
  TempDir dir;
  testing_support::WriteFile(dir.File("VESKA.CFG"), {1, 0});
  chmod(dir.File("VESKA.CFG").c_str(), 0444);
  const auto o = Play(dir);
  EXPECT_EQ(testing_support::StateValue(o.result.lines[0], "columns"), 16);
  EXPECT_EQ(o.result.lines.back(), "exit 1");
  EXPECT_NE(o.err.find("Permission denied"), std::string::npos) << o.err;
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
