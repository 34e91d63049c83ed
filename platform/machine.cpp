/*
 * Joins the backend's input and clock to the calls a program makes. The Feed calls queue input in
 * the timeline and report it to the observers at once; the mouse driver and the keyboard buffer
 * get it later, step by step, from Idle or, until the program first idles, from ReadKey. Mouse,
 * key and clock calls go through SafePoint first, so the periodic handler may run before they
 * return their answer. Reading the clock also sets a flag that the sleep calculation consumes to
 * choose between the next tick and the periodic event.
 */
#include "platform/machine.h"

#include <algorithm>

#include "platform/replacing_file.h"
#include "platform/standard_streams.h"

namespace platform {

// Setting the mode already in use clears its memory again. ModeChanged comes last, so a backend's
// hook finds the new mode and the cleared screen.
void Machine::SetMode(VideoMode mode) {
  mode_ = mode;
  if (mode == VideoMode::Graphics640x480x16) vga16_.Clear();
  if (mode == VideoMode::Graphics360x480x256) vga256_.Reset();
  ModeChanged();
}

// Pump goes first because it updates the elapsed time from which the event's due tick is judged.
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

void Machine::MouseMoveTo(int x, int y) {
  SafePoint();
  mouse_.MoveTo(x, y);
  const MouseStatus now = mouse_.Peek();
  // A replay of the game from here starts with the pointer where the
  // program put it, unless a move of the mouse is still on its way.
  if (!timeline_.MoveWaiting()) {
    fedX_ = now.x;
    fedY_ = now.y;
  }
  // Records the place read back from the driver, already clamped, rather than the one asked for.
  InputEvent e = InputEvent::Of(InputEvent::Kind::Move, InputSeenMicros());
  e.x = now.x;
  e.y = now.y;
  e.byProgram = true;
  Record(std::move(e));
  PointerMovedByProgram();
}

bool Machine::MouseClick(int button) {
  SafePoint();
  if (!timeline_.Click(button, clock_.Elapsed())) return false;
  // The press and its release, kept at the moment of the key: the passes
  // between them take no time the player could see.
  for (bool down : {true, false}) {
    InputEvent e = InputEvent::Of(InputEvent::Kind::Button, InputSeenMicros());
    e.button = static_cast<uint8_t>(button);
    e.down = down;
    e.byProgram = true;
    Record(std::move(e));
  }
  return true;
}

std::string Machine::ReadKey() {
  KeyPolled();
  SafePoint();
  // Stepping before the read lets a key still in the timeline be returned by this same call. Once
  // Idle has been called, steps are left to it, so a pass does not take two.
  if (!idles_) timeline_.Step();
  if (observer_) observer_(InputEvent::Of(InputEvent::Kind::Poll, clock_.Elapsed()));
  return keyboard_.Read();
}

std::vector<std::string> Machine::TakeKeysTyped() {
  std::vector<std::string> keys;
  while (true) {
    if (std::string key = keyboard_.Read(); !key.empty()) {
      keys.push_back(std::move(key));
    } else if (timeline_.KeysWaiting() > 0) {
      // Steps only when the buffer is empty, so a key arriving from the timeline cannot be lost to
      // a full buffer.
      timeline_.Step();
    } else {
      return keys;
    }
  }
}

void Machine::Idle(const std::function<bool()>& before) {
  IdleWait(timeline_.Waiting());
  // Set even when `before` then holds the step back: from here on ReadKey no longer steps the
  // input.
  idles_ = true;
  if (before && before()) return;
  timeline_.Step();
}

void Machine::IdleUntilInput(const std::function<bool()>& before) {
  // Forgets earlier clock reads, so NextDueMicros does not pick the next tick as the end of the
  // wait.
  clockWatched_ = false;
  Idle(before);
}

void Machine::TakeMouseInput() { timeline_.StepMouse(clock_.ElapsedAtTick(clock_.MonotonicTicks())); }

uint32_t Machine::Ticks() {
  SafePoint();
  ClockRead();
  return clock_.TicksSinceMidnight();
}

float Machine::TimeOfDay() {
  SafePoint();
  ClockRead();
  return clock_.TimeOfDay();
}

void Machine::RegisterPeriodic(std::function<void()> handler, int periodTicks) {
  event_.Register(std::move(handler), periodTicks);
}

void Machine::PeriodicOn() {
  // Counted from the tick the program last saw, not from a fresh look at
  // the clock: the program turns the event on right after reading the
  // clock or the input, and a replay (which cannot know how long that took)
  // starts the event from the same tick as the run it was recorded from.
  event_.On(clock_.MonotonicTicks());
}

void Machine::PeriodicOff() { event_.Off(); }

void Machine::PeriodicHold() { event_.Hold(); }

int64_t Machine::NextDueMicros() {
  // Asking clears the flag, so a second call with no clock read between them falls through to the
  // periodic event.
  if (TakeClockWatched()) return clock_.ElapsedAtTick(clock_.MonotonicTicks() + 1);
  if (event_.State() == EventState::On) return clock_.ElapsedAtTick(event_.NextDue());
  return INT64_MAX;
}

int Machine::IdleWaitMillis(int64_t otherMicros) {
  const int64_t due = NextDueMicros();
  // With nothing due, one second stands in for INT64_MAX, which would overflow when 999 is added
  // below.
  int64_t wait = due == INT64_MAX ? 1'000'000 : due - clock_.Elapsed();
  wait = std::min(wait, otherMicros);
  // Rounds up so the sleep does not end just short of the due time: 1500 microseconds give 2 ms. A
  // moment already past gives 1 ms.
  return static_cast<int>(std::clamp<int64_t>((wait + 999) / 1000, 1, 1000));
}

void Machine::FeedMove(int x, int y) {
  timeline_.Move(x, y, clock_.Elapsed());
  ++inputsFed_;
  fedX_ = x;
  fedY_ = y;
  InputEvent e = InputEvent::Of(InputEvent::Kind::Move, InputSeenMicros());
  e.x = x;
  e.y = y;
  Record(std::move(e));
}

void Machine::FeedButton(int button, bool down) {
  timeline_.Button(button, down, clock_.Elapsed());
  ++inputsFed_;
  // A button outside the range has still gone to the timeline and been counted, but observers are
  // not told of it.
  if (button < kLeft || button > kMiddle) return;
  InputEvent e = InputEvent::Of(InputEvent::Kind::Button, InputSeenMicros());
  e.button = static_cast<uint8_t>(button);
  e.down = down;
  Record(std::move(e));
}

void Machine::FeedKey(const std::string& key) {
  // An empty string means "no key" to ReadKey's callers, so it is neither queued nor counted.
  if (key.empty()) return;
  timeline_.Key(key, clock_.Elapsed());
  ++inputsFed_;
  InputEvent e = InputEvent::Of(InputEvent::Kind::Key, InputSeenMicros());
  e.key = key;
  Record(std::move(e));
}

void Machine::RequestQuit() {
  // Only the first request is recorded, however often the system repeats it.
  if (!quitRequested_) Record(InputEvent::Of(InputEvent::Kind::Close, InputSeenMicros()));
  quitRequested_ = true;
}

void Machine::Record(InputEvent event) {
  if (observer_) observer_(event);
  bool expired = false;
  for (const auto& w : watchers_) {
    // The lock keeps the observer alive through its call, even if its handle is dropped meanwhile.
    if (const auto watcher = w.lock()) {
      (*watcher)(event);
    } else {
      expired = true;
    }
  }
  // Expired entries are erased after the loop, since erasing inside it would invalidate the
  // iteration.
  if (expired) {
    watchers_.erase(std::remove_if(watchers_.begin(), watchers_.end(), [](const auto& w) { return w.expired(); }),
                    watchers_.end());
  }
}

InputWatch Machine::WatchInput(InputObserver observer) {
  auto watch = std::make_shared<const InputObserver>(std::move(observer));
  // Stored as a weak_ptr: the caller's handle is the owner, and dropping it ends the watching.
  watchers_.push_back(watch);
  return watch;
}

PointerPlace Machine::PointerGiven() const {
  const MouseStatus pointer = mouse_.Peek();
  return {fedX_ ? *fedX_ : pointer.x, fedY_ ? *fedY_ : pointer.y};
}

void Machine::Tone(int frequencyHz, double ticks) { PlayTone(frequencyHz, ticks); }

void Machine::Report(const std::string& line) { WriteMessage(line); }

bool Machine::ReplaceFile(const std::string& path, const std::string& bytes, std::string& error) {
  // The qualified name reaches the free function; unqualified, the call would find this member and
  // recurse.
  return platform::ReplaceFile(path, bytes, error);
}

void Machine::Exit(int status) { throw ProgramExit{status}; }

}  // namespace platform

namespace platform {

void Machine::FeedLine(const ScriptLine& line) {
  if (line.kind == ScriptLine::Kind::Move) {
    FeedMove(line.x, line.y);
  } else if (line.kind == ScriptLine::Kind::Button) {
    FeedButton(line.button, line.down);
  } else if (line.kind == ScriptLine::Kind::Keys) {
    // One line may carry several keys; each is queued, counted and recorded as its own event.
    for (const std::string& k : line.keys) FeedKey(k);
  } else if (line.kind == ScriptLine::Kind::Close) {
    RequestQuit();
  }
}

void Machine::ReplayFrom(int64_t startMicros, const std::string& game) {
  clock_.SetStartMicros(startMicros);
  // Sets the game alone. A later SetRunInfo replaces the whole struct, this field included.
  runInfo_.game = game;
}

}  // namespace platform
