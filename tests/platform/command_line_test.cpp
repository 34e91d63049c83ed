/*
 * Runs HandleCommandLine over a table of argument lists, with two switches bound to local flags,
 * and compares the returned status, the text on both streams and the flags with each row. An empty
 * status lets the program go on, 0 follows printed help or version text, and 2 follows a refusal
 * that names the argument on stderr. Help and version count only as the sole argument: with
 * another one beside them the rows expect a refusal.
 */
#include "platform/command_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using platform::HandleCommandLine;
using platform::Switch;

// Each command line: the status it ends with (none: the program goes on),
// the switches it sets, and the argument a refusal names.
TEST(CommandLine, SwitchesHelpVersionAndRefusals) {
  struct Case {
    std::vector<std::string> args;
    std::optional<int> status;
    bool whole, menu;
    std::string named;
  };
  const Case cases[] = {
      {{}, std::nullopt, false, false, ""},
      {{"--whole-pixels"}, std::nullopt, true, false, ""},
      {{"--from-menu", "--whole-pixels"}, std::nullopt, true, true, ""},
      {{"--help"}, 0, false, false, ""},
      {{"-h"}, 0, false, false, ""},
      {{"--version"}, 0, false, false, ""},
      {{"--help", "--frobnicate"}, 2, false, false, "'--frobnicate'"},
      {{"--whole-pixels", "--help"}, 2, true, false, "'--help'"},
      {{"--version", "--version"}, 2, false, false, "'--version'"},
      {{"--whole-pixels=1"}, 2, false, false, "'--whole-pixels=1'"},
      {{"whole-pixels"}, 2, false, false, "'whole-pixels'"},
      {{"--whole-pixels", "x", "--from-menu"}, 2, true, true, "'x'"},
  };
  for (const Case& c : cases) {
    bool whole = false, menu = false;
    // Each capture has to be ended by its GetCaptured call before the next row starts one, since
    // googletest allows one capturer per stream at a time.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const auto status =
        HandleCommandLine(c.args, "P", "usage\n", "1.0", {{"whole-pixels", &whole}, {"from-menu", &menu}});
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    const std::string line = c.args.empty() ? "(none)" : c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : "");
    EXPECT_EQ(status, c.status) << line;
    if (!c.named.empty()) {
      EXPECT_NE(err.find("unknown argument " + c.named), std::string::npos) << line << ": " << err;
    } else {
      EXPECT_EQ(err, "") << line;
      EXPECT_EQ(whole, c.whole) << line;
      EXPECT_EQ(menu, c.menu) << line;
    }
    if (c.status == 0) {
      // The row without arguments expects no status, so args[0] exists here.
      EXPECT_EQ(out, c.args[0] == "--version" ? "P 1.0\n" : "usage\n") << line;
    } else {
      EXPECT_EQ(out, "") << line;
    }
  }
}
