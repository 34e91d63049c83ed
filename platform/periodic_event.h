#pragma once
// The once-per-period event: a handler run every N clock ticks while on.
#include <cstdint>
#include <functional>

namespace platform {

enum class EventState { Off, On, Held };

class PeriodicEvent {
 public:
  // Registers the handler and its period in ticks; the event is off.
  void Register(std::function<void()> handler, int periodTicks);

  // Off: events that fall due are dropped; a remembered one is forgotten.
  void Off();
  // On: from off, starts a fresh period at tick `now`; from held, keeps the
  // running period and runs a remembered event at once.
  void On(int64_t now);
  // Held: an event that falls due is remembered (one at most).
  void Hold();

  // Called at the machine's safe points: runs the handler for every period
  // that has ended by tick `now` while on. Never re-entered from the handler.
  void Poll(int64_t now);

  EventState State() const { return state_; }
  bool Remembered() const { return remembered_; }
  // The tick at which the running period ends (meaningful unless off).
  int64_t NextDue() const { return nextDue_; }

 private:
  void Run();

  std::function<void()> handler_;
  int period_ = 18;
  EventState state_ = EventState::Off;
  bool remembered_ = false;
  bool running_ = false;
  int64_t nextDue_ = 0;
};

}  // namespace platform
