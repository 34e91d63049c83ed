#include "platform/machine.h"

#include <algorithm>

#include "platform/standard_streams.h"

namespace platform {

void Machine::SetMode(VideoMode mode) {
  mode_ = mode;
  if (mode == VideoMode::Graphics640x480x16) vga16_.Clear();
  if (mode == VideoMode::Graphics360x480x256) vga256_.Reset();
  ModeChanged();
}

void Machine::SafePoint() {
  Pump();
  event_.Poll(clock_.MonotonicTicks());
}

void Machine::MouseShow() {
  SafePoint();
  mouse_.Show();
}

void Machine::MouseHide() {
  SafePoint();
  mouse_.Hide();
}

MouseStatus Machine::MouseRead() {
  SafePoint();
  return mouse_.Read();
}

MouseButtonInfo Machine::MousePressInfo(int button) {
  SafePoint();
  return mouse_.PressInfo(button);
}

MouseButtonInfo Machine::MouseReleaseInfo(int button) {
  SafePoint();
  return mouse_.ReleaseInfo(button);
}

std::string Machine::ReadKey() {
  KeyPolled();
  SafePoint();
  if (!idles_) timeline_.Step();
  return keyboard_.Read();
}

void Machine::Idle() {
  IdleWait(timeline_.Waiting());
  idles_ = true;
  timeline_.Step();
}

uint32_t Machine::Ticks() {
  SafePoint();
  clockWatched_ = true;
  return clock_.TicksSinceMidnight();
}

float Machine::TimeOfDay() {
  SafePoint();
  clockWatched_ = true;
  return clock_.TimeOfDay();
}

void Machine::RegisterPeriodic(std::function<void()> handler, int periodTicks) {
  event_.Register(std::move(handler), periodTicks);
}

void Machine::PeriodicOn() {
  Pump();
  event_.On(clock_.MonotonicTicks());
}

void Machine::PeriodicOff() { event_.Off(); }

void Machine::PeriodicHold() { event_.Hold(); }

int64_t Machine::NextDueMicros() {
  if (TakeClockWatched()) return clock_.ElapsedAtTick(clock_.MonotonicTicks() + 1);
  if (event_.State() == EventState::On) return clock_.ElapsedAtTick(event_.NextDue());
  return INT64_MAX;
}

int Machine::IdleWaitMillis(int64_t otherMicros) {
  const int64_t due = NextDueMicros();
  int64_t wait = due == INT64_MAX ? 1'000'000 : due - clock_.Elapsed();
  wait = std::min(wait, otherMicros);
  return static_cast<int>(std::clamp<int64_t>((wait + 999) / 1000, 1, 1000));
}

void Machine::FeedMove(int x, int y) { timeline_.Move(x, y); }

void Machine::FeedButton(int button, bool down) { timeline_.Button(button, down); }

void Machine::FeedKey(const std::string& key) { timeline_.Key(key); }

void Machine::Tone(int frequencyHz, double ticks) { PlayTone(frequencyHz, ticks); }

void Machine::Report(const std::string& line) { WriteMessage(line); }

void Machine::Exit(int status) { throw ProgramExit{status}; }

}  // namespace platform
