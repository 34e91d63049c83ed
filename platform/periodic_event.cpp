/*
 * Keeps a tick schedule that moves only when On or Poll is given the time. Poll advances the due
 * tick and either runs the handler or remembers the event, and Run's flag stops a handler that
 * polls from starting itself again.
 */
#include "platform/periodic_event.h"

namespace platform {

void PeriodicEvent::Register(std::function<void()> handler, int periodTicks) {
  handler_ = std::move(handler);
  period_ = periodTicks > 0 ? periodTicks : 1;
  Off();
}

void PeriodicEvent::Off() {
  state_ = EventState::Off;
  remembered_ = false;
}

void PeriodicEvent::On(int64_t now) {
  if (state_ == EventState::Off) {
    nextDue_ = now + period_;
    state_ = EventState::On;
    return;
  }
  state_ = EventState::On;
  Poll(now);
  if (remembered_) {
    remembered_ = false;
    Run();
  }
}

void PeriodicEvent::Hold() {
  if (state_ == EventState::Off) return;  // nothing is running to hold
  state_ = EventState::Held;
}

void PeriodicEvent::Poll(int64_t now) {
  if (state_ == EventState::Off || running_) return;
  while (now >= nextDue_) {
    // Whole periods keep a late poll from shifting the schedule: due at 18 with period 18, a poll
    // at 40 runs twice and leaves 54.
    nextDue_ += period_;
    if (state_ == EventState::Held) {
      remembered_ = true;
    } else if (state_ == EventState::On) {
      Run();
    } else {
      break;  // switched off by the handler
    }
  }
}

void PeriodicEvent::Run() {
  if (!handler_ || running_) return;
  running_ = true;
  handler_();
  running_ = false;
}

}  // namespace platform
