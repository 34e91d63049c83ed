// Playing a replay on a real machine: each line of input is given when the
// clock reaches its waits (1 ms later, where the runner's program takes
// it), the moves at the start at once, and two seconds after the last line
// the program is asked to end.
#include "platform/replay/replay_player.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program_info.h"

namespace {

using platform::ReplayPlayer;
using platform::ScriptLine;

platform::Replay ReplayOf(const std::vector<std::string>& texts) {
  std::string text = "# VESKA2 replay\n# version: 1.0.0\n# date: 2026-12-23\n# start: 10:00:00.000000\n";
  for (const std::string& t : texts) text += t + "\n";
  std::string error;
  auto replay = platform::ReadReplay(text + "# end\n", program_info::kPrograms, "VESKA2", "1.0.0", error);
  EXPECT_TRUE(replay) << error;
  return replay ? *replay : platform::Replay{};
}

// What the player gives at `now`, one letter a line: m(ove), b(utton),
// k(eys), c(lose).
std::string FedAt(ReplayPlayer& player, int64_t now) {
  std::string fed;
  player.FeedDue(now, [&fed](const ScriptLine& line) {
    fed += line.kind == ScriptLine::Kind::Move     ? 'm'
           : line.kind == ScriptLine::Kind::Button ? 'b'
           : line.kind == ScriptLine::Kind::Keys   ? 'k'
           : line.kind == ScriptLine::Kind::Close  ? 'c'
                                                   : '?';
  });
  return fed;
}

TEST(ReplayPlayer, GivesEachLineWhenItsWaitsHavePassed) {
  ReplayPlayer player(
      ReplayOf({"move 10 20", "move 11 20", "wait 5", "press left", "release left", "wait 10", "key enter"}));
  std::string start;
  player.FeedStart([&start](const ScriptLine& line) { start += std::to_string(line.x) + " "; });
  EXPECT_EQ(start, "10 11 ");

  struct Step {
    int64_t now;
    std::string fed;
    int64_t untilDue;
  };
  const std::vector<Step> steps = {
      {0, "", 1'000},  // the leading moves are given with the rest too, at 1 ms
      {999, "", 1},
      {1'000, "mm", 5'000},  // the two moves, then the wait of 5 ms
      {5'999, "", 1},
      {6'000, "bb", 10'000},     // both button lines at 5 + 1 ms
      {16'000, "k", 2'000'000},  // the last line, then two seconds
      {2'015'999, "", 1},
      {2'016'000, "c", 0},
  };
  for (const Step& s : steps) {
    EXPECT_EQ(FedAt(player, s.now), s.fed) << "at " << s.now;
    EXPECT_EQ(player.UntilDue(s.now), s.untilDue) << "at " << s.now;
  }
}

}  // namespace
