#pragma once
// Plays a replay as the user's input (a real machine's --replay): the
// backend that plays it keeps one, hands its due input to the machine at
// every pump and ignores the user's but for requests to end.
#include <cstddef>
#include <cstdint>
#include <functional>

#include "platform/replay_script.h"
#include "platform/script_line.h"

namespace platform {

class ReplayPlayer {
 public:
  // Where a line of input goes: a move, a button, keys or a close.
  using Feed = std::function<void(const ScriptLine&)>;

  explicit ReplayPlayer(const Replay& replay) : lines_(replay.lines) {}

  // The moves the replay starts with: the pointer is there from the start.
  void FeedStart(const Feed& feed) const;
  // Gives the input that is due by the clock's elapsed `now`: what came
  // after W ms of waits at W + 1 ms, where the headless runner's program
  // takes it. Two seconds after the last line it gives a close. True when
  // it gave any input.
  bool FeedDue(int64_t now, const Feed& feed);
  // Microseconds from `now` until FeedDue has something to do.
  int64_t UntilDue(int64_t now) const;

 private:
  ReplayLines lines_;  // read from the replay's text line by line
  size_t next_ = 0;
  int64_t waited_ = 0;
};

}  // namespace platform
