#pragma once
// The input of one game, kept from its start to its end, and the replay of
// that game written from it (docs/replays.md). It watches the machine's
// input as long as it lives; the program that plays games keeps one.
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "platform/input_event.h"
#include "platform/machine.h"

namespace platform {

class GameRecorder {
 public:
  explicit GameRecorder(Machine& machine);
  GameRecorder(const GameRecorder&) = delete;
  GameRecorder& operator=(const GameRecorder&) = delete;

  // Keeps the user's input from now on (a game starts), dropping what was
  // kept before.
  void Start();
  // Stops keeping input (the game is over); what was kept stays.
  void Stop() { logging_ = false; }
  // A game's input, in blocks: it grows to millions of events without
  // ever copying them (a vector would hold the old and the new copy while
  // it grows).
  using EventLog = std::deque<InputEvent>;

  // What was kept, with the clock's elapsed times, and the elapsed time at
  // the start.
  const EventLog& Events() const { return log_; }
  int64_t StartElapsed() const { return logStart_; }
  // The input kept since Start as a replay script that starts there, its
  // header carrying `game` (where the game starts), or nothing when there
  // was too much of it to keep.
  std::optional<std::string> Script(const std::string& game) const;

 private:
  void Take(const InputEvent& event);

  const Machine& machine_;
  bool logging_ = false, overflow_ = false;
  EventLog log_;
  int64_t logStart_ = 0;
  int startX_ = 0, startY_ = 0;
  InputWatch watch_;  // last, so that it ends first
};

}  // namespace platform
