#include "game/play/timer.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace veska {

std::string CounterText(int value) {
  // Three characters always: values outside 0..999 (more flags than mines)
  // show their last three digits.
  value = std::abs(value) % 1000;
  std::string text = std::to_string(value);
  return std::string(3 - text.size(), '0') + text;
}

void Timer::Start() {
  running_ = true;
  machine_.PeriodicOn();
}

void Timer::Stop() {
  machine_.PeriodicOff();
  running_ = false;
}

void Timer::Hold() {
  if (running_) machine_.PeriodicHold();
}

void Timer::Resume() {
  if (running_) machine_.PeriodicOn();
}

void Timer::Add(int seconds) { elapsedSeconds_ = std::min(elapsedSeconds_ + seconds, 999); }

}  // namespace veska
