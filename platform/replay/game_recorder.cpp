#include "platform/replay/game_recorder.h"

#include "platform/replay_script.h"

namespace platform {

// A game's input is kept up to this many events (hours of moving the
// pointer); a longer game gets no replay.
constexpr size_t kMostLoggedEvents = 4'000'000;

GameRecorder::GameRecorder(Machine& machine)
    : machine_(machine), watch_(machine.WatchInput([this](const InputEvent& e) { Take(e); })) {}

void GameRecorder::Take(const InputEvent& event) {
  if (!logging_) return;
  if (log_.size() < kMostLoggedEvents) {
    log_.push_back(event);
  } else {
    overflow_ = true;
  }
}

void GameRecorder::Start() {
  logging_ = true;
  overflow_ = false;
  log_.clear();
  logStart_ = machine_.NowElapsed();
  const PointerPlace pointer = machine_.PointerGiven();
  startX_ = pointer.x;
  startY_ = pointer.y;
}

std::optional<std::string> GameRecorder::Script(const std::string& game) const {
  if (overflow_) return std::nullopt;
  const Machine::RunInfo& info = machine_.Info();
  const int64_t start = machine_.StartMicros() + logStart_;
  std::string s = ReplayHeaderText({info.program, info.version, info.date, start, game, ""});
  ReplayWriter writer(start, false);
  InputEvent first = InputEvent::Of(InputEvent::Kind::Move, 0);
  first.x = startX_;
  first.y = startY_;
  s += writer.Add(first);
  for (InputEvent e : log_) {
    e.micros -= logStart_;
    s += writer.Add(e);
  }
  // A tenth of a second more: the program finishes what the last input
  // began (a won game's record and its dialog).
  constexpr int64_t kLinger = 100'000;
  return s + writer.Finish((log_.empty() ? 0 : log_.back().micros - logStart_) + kLinger);
}

}  // namespace platform
