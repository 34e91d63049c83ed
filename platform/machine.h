#pragma once
// The PC the programs believe they run on. A program gets a Machine& and
// talks to nothing else: video memory, the mouse driver, the keyboard
// buffer, the clock with its periodic event, the speaker, random numbers,
// files and the process exit.
//
// Safe points: every mouse, keyboard and clock call first lets the backend
// take in new input and then runs the periodic event if it is due. Nothing
// else runs the event, so its handler never interrupts a drawing operation.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/file.h"
#include "platform/input_event.h"
#include "platform/keyboard.h"
#include "platform/mouse_driver.h"
#include "platform/periodic_event.h"
#include "platform/random.h"
#include "platform/script_line.h"
#include "platform/vga16.h"
#include "platform/vga256.h"

namespace platform {

// Thrown by Exit() to end the program; the program's entry catches it.
struct ProgramExit {
  int status;
};

// What sees the input as it comes in (a recording), and the handle that
// keeps it seeing (Machine::WatchInput).
using InputObserver = std::function<void(const InputEvent&)>;
using InputWatch = std::shared_ptr<const InputObserver>;

// A place of the pointer in screen pixels, as the user put it.
struct PointerPlace {
  int x = 0, y = 0;
};

class Machine {
 public:
  explicit Machine(int64_t startMicros) : clock_(startMicros) {}
  virtual ~Machine() = default;
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  // ---- Display
  // Switches the display mode. 640x480x16 clears its memory to 0; 360x480x256
  // resets its memory, DAC and border; the text mode shows an empty screen.
  void SetMode(VideoMode mode);
  VideoMode Mode() const { return mode_; }
  Vga16& Screen16() { return vga16_; }
  const Vga16& Screen16() const { return vga16_; }
  Vga256& Screen256() { return vga256_; }
  const Vga256& Screen256() const { return vga256_; }

  // ---- Mouse driver: show, hide, status, press and release queries
  void MouseShow();
  void MouseHide();
  MouseStatus MouseRead();
  MouseButtonInfo MousePressInfo(int button);
  MouseButtonInfo MouseReleaseInfo(int button);
  // The visibility counter: 0 shown, below 0 hidden. Not a safe point.
  int MouseVisibility() const { return mouse_.Visibility(); }
  // The pointer and the buttons as the driver has them now, for the
  // queries. Not a safe point.
  MouseStatus MousePeek() const { return mouse_.Peek(); }
  // The driver's set-position call: the pointer goes to (x, y), clamped
  // to the screen, and is drawn there; a move of the mouse takes it back.
  void MouseMoveTo(int x, int y);
  // A click from the keyboard (InputTimeline::Click): the button down now,
  // up at the next step of the input. Not input of its own for a replay or
  // a recording: the key that made it is. False when refused.
  bool MouseClick(int button);

  // ---- Keyboard: the next key (one byte, or 0 and a scan code), or "".
  std::string ReadKey();

  // ---- Clock
  uint32_t Ticks();   // since midnight
  float TimeOfDay();  // seconds since midnight, tick resolution
  // Midnights passed since the clock started, as of the last clock read:
  // with TimeOfDay, a time that does not go back.
  int64_t MidnightsPassed() const { return clock_.MonotonicTicks() / Clock::kTicksPerDay; }

  // ---- Periodic event (period in clock ticks)
  void RegisterPeriodic(std::function<void()> handler, int periodTicks);
  void PeriodicOn();
  void PeriodicOff();
  void PeriodicHold();
  EventState PeriodicState() const { return event_.State(); }

  // ---- Speaker: a tone for a number of ticks (fractions allowed). Does not
  // block the program.
  void Tone(int frequencyHz, double ticks);

  // ---- Random numbers in [0, 1)
  void SeedRandom(float timeOfDay) { random_.Seed(timeOfDay); }
  double Random() { return random_.Next(); }

  // ---- Files: where a relative file name of the program is found, and
  // opening one for reading and writing without truncation (File says
  // when it could be opened for reading only).
  virtual std::string FilePath(const std::string& name) const { return name; }
  virtual bool OpenFile(File& file, const std::string& path) { return file.OpenOrCreate(path); }
  // Puts `bytes` in the file `path` whole, by writing them beside it and
  // renaming that over it (platform/replacing_file.h); false with `error`
  // set, the old file left as it was.
  virtual bool ReplaceFile(const std::string& path, const std::string& bytes, std::string& error);
  // A message for the user (one line on stderr for the real machine).
  virtual void Report(const std::string& line);
  // The same, with what a message box says to the player instead of the
  // line, where the backend shows one (in the program's language, UTF-8).
  virtual void ReportToPlayer(const std::string& line, const std::string& shown) {
    (void)shown;
    Report(line);
  }
  // The program's icon for the window system, `width` x `height` pixels of
  // 0xAARRGGBB, row by row. Changes nothing the program can observe.
  virtual void SetIcon(int width, int height, const std::vector<uint32_t>& argb) {
    (void)width, (void)height, (void)argb;
  }

  // ---- Control
  // A polling loop calls this between its passes. The backend may block
  // until something changes (input, a due event, a display refresh); it
  // changes nothing the program can observe. Then the next step of the
  // user's input reaches the mouse driver and the keyboard buffer (see
  // InputTimeline). A program that never calls it takes a step at each
  // key read instead.
  // `before`: asked after the wait, before the step; true keeps the step
  // for the next call (the loop has something to do first).
  void Idle(const std::function<bool()>& before = {});
  // The same for a loop that has nothing to do until input comes, whatever
  // it read of the clock: the wait ends with input, a due periodic event or
  // after a while, not at the clock's next tick.
  void IdleUntilInput(const std::function<bool()>& before);
  // How many input events the backend has handed over so far (moves,
  // button changes, keys): a loop that sleeps through the clock's ticks
  // knows by it that input came.
  uint64_t InputsFed() const { return inputsFed_; }
  // Input has come that has not reached the mouse driver or the keyboard
  // buffer yet.
  bool InputWaiting() const { return timeline_.Waiting(); }
  // For a loop that waits for the clock between its passes, at the tick:
  // the moves and button changes still waiting that came in before the
  // tick began (a machine too slow to take them all in time) reach the
  // mouse driver at once, up to the next key, so the next pass sees the
  // whole of the tick's clicks and not a press without the release that
  // came with it. Input that came in since waits its turn.
  void TakeMouseInput();
  // True once the operating system asked the program to end (window closed,
  // SIGINT, SIGTERM).
  bool QuitRequested() const { return quitRequested_; }
  // Every key typed that the program has not read yet, in order: those in
  // the keyboard buffer, then those still on their way to it (the moves and
  // clicks between them go to the mouse driver). For a program that ends
  // and keeps what was typed.
  std::vector<std::string> TakeKeysTyped();
  // Ends the program with a status; does not return.
  [[noreturn]] void Exit(int status);
  // `save` runs if the process has to end without coming back to the
  // program, as when the real machine loses its display connection and the
  // windowing library ends the process from inside a call. It runs at a
  // safe point of the program, at most once.
  void OnAbruptEnd(std::function<void()> save) { abruptEnd_ = std::move(save); }

  // ---- The run, for recordings and replays (platform/replay/, docs/replays.md)
  // What a replay's header says of the run: the program, its version and
  // the day it started, set by the program's entry; and for the replay of
  // one game the header's `game` line, which the program starts from (""
  // otherwise), set by the backend that plays the replay.
  struct RunInfo {
    std::string program, version, date = "2000-01-01";
    std::string game = {};
  };
  void SetRunInfo(RunInfo info) { runInfo_ = std::move(info); }
  const RunInfo& Info() const { return runInfo_; }
  // The time of day (microseconds since midnight) at the clock's elapsed 0.
  int64_t StartMicros() const { return clock_.StartMicros(); }
  int64_t NowElapsed() const { return clock_.Elapsed(); }
  // The elapsed time at which the program first read the clock, where a
  // recording of the whole run starts; nothing before then.
  std::optional<int64_t> FirstClockRead() const { return firstClockRead_; }
  // Lets `observer` see every input event (moves, buttons, keys, requests
  // to end; not the keyboard's polls) with the clock's elapsed time as it
  // comes in, for as long as the returned handle is kept.
  [[nodiscard]] InputWatch WatchInput(InputObserver observer);
  // Where the pointer is as the user left it: the last move given, which
  // the program may not have taken yet, or the driver's place before any.
  PointerPlace PointerGiven() const;

 protected:
  // ---- The backend's side: where input, time and requests to end come
  // in. Not the program's to call; the test machine makes them public for
  // the script engine and the tests.
  MouseDriver& Mouse() { return mouse_; }
  KeyboardBuffer& Keyboard() { return keyboard_; }
  // Keys given that the program has not read yet: in the keyboard buffer
  // and still on their way to it.
  size_t KeysWaiting() const { return keyboard_.Size() + timeline_.KeysWaiting(); }
  Clock& GetClock() { return clock_; }
  const PeriodicEvent& Event() const { return event_; }
  void RequestQuit();
  // Input from the user, in the order it happened: every backend hands
  // the pointer's moves, the button changes and the keys to the machine
  // here and nowhere else. The program takes them from the timeline one
  // step per pass (see Idle).
  void FeedMove(int x, int y);
  void FeedButton(int button, bool down);
  // One key as the keyboard buffer holds it (one byte, or 0 and a scan code).
  void FeedKey(const std::string& key);
  // A replay's line of input (a move, a button, keys or a close), fed as
  // the user's.
  void FeedLine(const ScriptLine& line);
  // A replay's run from now on (a real machine's --replay, with a
  // ReplayPlayer feeding its input): the clock starts at the replay's time
  // of day and the program from its game.
  void ReplayFrom(int64_t startMicros, const std::string& game);
  // Sees every input event (and every keyboard poll) with the clock's
  // elapsed time as it comes in: a recording.
  void ObserveInput(InputObserver observer) { observer_ = std::move(observer); }

  // The elapsed time at which the program sees input given now: the
  // moment a recording keeps it at.
  virtual int64_t InputSeenMicros() const { return clock_.Elapsed(); }
  // Takes in new input and updates the clock's elapsed time. Called at every
  // safe point.
  virtual void Pump() = 0;
  virtual void PlayTone(int frequencyHz, double ticks) = 0;
  // The wait of Idle(). `inputWaiting`: input the program has not taken
  // yet is waiting, so it must not block.
  virtual void IdleWait(bool inputWaiting) = 0;
  // Called whenever the mode changes.
  virtual void ModeChanged() {}
  // Called at the start of every ReadKey, before its safe point.
  virtual void KeyPolled() {}
  // Called when the program has moved the pointer itself (MouseMoveTo):
  // the pointer is the keyboard's now, wherever the system's is.
  virtual void PointerMovedByProgram() {}
  // Runs what OnAbruptEnd registered, once.
  void RunAbruptEnd() {
    std::function<void()> save = std::move(abruptEnd_);
    abruptEnd_ = nullptr;
    if (save) save();
  }
  // How long a backend may sleep once the program has caught up, in whole
  // milliseconds (1 to 1000): until the clock's next tick when the program
  // read the clock since the last call (it waits for the time of day to
  // change), else until the periodic event is due, capped by
  // `otherMicros` (a changed picture waiting for the display's refresh).
  int IdleWaitMillis(int64_t otherMicros = INT64_MAX);
  // The elapsed time (clock microseconds) of the next moment something the
  // program may see changes by itself: the clock's next tick when the
  // program read the clock since the last call, else the periodic event
  // when it is on; INT64_MAX for neither.
  int64_t NextDueMicros();
  // ---- When a real backend shows the picture and may sleep, one rule for
  // all of them: nothing is shown before the program's start-up has ended
  // (at its first key poll or its first idle), so that the first picture
  // is the complete one; then a changed picture at most once a display
  // refresh; and at once when the program has caught up with its input,
  // which is when the backend may sleep.
  //
  // The start-up ends now: true the first time only (show the picture at
  // once).
  bool EndStartUp() {
    if (startedUp_) return false;
    startedUp_ = true;
    return true;
  }
  // Whether a picture that `changed` may be shown now, `sinceLastMs` after
  // the last one shown, with a refresh every `refreshMs` (`atOnce`: the
  // refresh need not be waited for).
  bool MayPresent(bool changed, double sinceLastMs, double refreshMs, bool atOnce) const {
    return changed && startedUp_ && (atOnce || sinceLastMs >= refreshMs);
  }
  // An idle pass: `input` arrived or waits, or none did. True at the second
  // quiet pass in a row: the program has caught up; what the input changed
  // is shown now, and the backend may sleep.
  bool CaughtUp(bool input) {
    if (input) {
      quietPasses_ = 0;
      return false;
    }
    return ++quietPasses_ >= 2;
  }
  // Quiet passes are counted from none again (after a sleep).
  void CountQuietPassesAfresh() { quietPasses_ = 0; }
  // Whether the program read the clock since the last call: a program that
  // waits for the time of day to change needs to run at the next tick.
  bool TakeClockWatched() {
    const bool watched = clockWatched_;
    clockWatched_ = false;
    return watched;
  }

 private:
  void SafePoint();
  void Record(InputEvent event);
  void ClockRead() {
    clockWatched_ = true;
    if (!firstClockRead_) firstClockRead_ = clock_.Elapsed();
  }

  Vga16 vga16_;
  Vga256 vga256_;
  VideoMode mode_ = VideoMode::Text80x25;
  MouseDriver mouse_;
  KeyboardBuffer keyboard_;
  InputTimeline timeline_{mouse_, keyboard_};
  bool idles_ = false;  // the program has called Idle
  Clock clock_;
  PeriodicEvent event_;
  platform::Random random_;
  bool quitRequested_ = false;
  std::function<void()> abruptEnd_;
  bool clockWatched_ = false;
  RunInfo runInfo_;
  InputObserver observer_;
  std::vector<std::weak_ptr<const InputObserver>> watchers_;
  std::optional<int> fedX_, fedY_;  // the last move given
  std::optional<int64_t> firstClockRead_;
  bool startedUp_ = false;  // the program's start-up has ended
  uint64_t inputsFed_ = 0;
  int quietPasses_ = 0;  // idle passes in a row that found no input
};

}  // namespace platform
