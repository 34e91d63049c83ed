/*
 * Keeps running_ in step with the machine's periodic event, so that Hold and Resume leave a
 * stopped clock alone; the seconds saturate at 999.
 */
#include "game/play/timer.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace veska {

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
