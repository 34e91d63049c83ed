#pragma once
// The game's clock: the seconds shown by the time counter and the
// once-per-second event of the machine that counts them.
#include "platform/machine.h"

namespace veska {

class Timer {
 public:
  explicit Timer(platform::Machine& machine) : machine_(machine) {}

  // The clock of a game in play: the event on.
  void Start();
  // The clock of a game over or not begun: the event off.
  void Stop();
  // While the window moves or a dialog is open a running clock is held:
  // a second that falls due meanwhile is remembered, one at most.
  void Hold();
  // A held running clock goes on, counting a remembered second at once.
  void Resume();
  // The seconds back to 0 for a new game.
  void Reset() { elapsedSeconds_ = 0; }
  // One second more; the counter stops at 999.
  void Count() { Add(1); }
  // Seconds more at once (the time a dialog was open), up to 999.
  void Add(int seconds);

  int ElapsedSeconds() const { return elapsedSeconds_; }
  bool Running() const { return running_; }

 private:
  platform::Machine& machine_;
  int elapsedSeconds_ = 0;
  bool running_ = false;
};

}  // namespace veska
