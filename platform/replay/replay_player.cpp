#include "platform/replay/replay_player.h"

#include <algorithm>

namespace platform {

// The replay's input after W ms of waits is given at W + 1 ms, where the
// runner's program takes it; the end comes two seconds after the last line.
constexpr int64_t kReplaySeen = 1000;
constexpr int64_t kReplayLinger = 2'000'000;

void ReplayPlayer::FeedStart(const Feed& feed) const {
  for (const ScriptLine& line : lines_) {
    if (line.kind != ScriptLine::Kind::Move) break;
    feed(line);
  }
}

bool ReplayPlayer::FeedDue(int64_t now, const Feed& feed) {
  bool fed = false;
  for (; next_ < lines_.size(); ++next_) {
    const ScriptLine& line = lines_[next_];
    if (line.kind == ScriptLine::Kind::Wait) {
      waited_ += line.micros;
      continue;
    }
    if (waited_ + kReplaySeen > now) return fed;
    fed = true;
    feed(line);
  }
  if (now >= waited_ + kReplaySeen + kReplayLinger) {
    ScriptLine close;
    close.kind = ScriptLine::Kind::Close;
    feed(close);
  }
  return fed;
}

int64_t ReplayPlayer::UntilDue(int64_t now) const {
  int64_t due = waited_ + kReplaySeen;
  size_t i = next_;
  for (; i < lines_.size() && lines_[i].kind == ScriptLine::Kind::Wait; ++i) due += lines_[i].micros;
  if (i >= lines_.size()) due += kReplayLinger;
  return std::max<int64_t>(due - now, 0);
}

}  // namespace platform
