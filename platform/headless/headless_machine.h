#pragma once
// The test machine: memory only, a virtual clock that only the script moves,
// scripted input and a record of every tone.
//
// Time moves at the pacing calls only: each Idle() advances the clock by
// idleStepMicros (a main-loop pass or one spin of a dialog's wait), and each
// ReadKey() by keyReadStepMicros (a frame of a program that never idles).
// Input the engine gives is taken at the moment it is given, one pass per
// button change or key: an Idle() with input waiting takes no time.
// When a script engine drives the machine, the program runs on its own
// thread and hands control back to the engine at a pacing call once the
// clock has reached the engine's target; the two never run at once, so
// every run is deterministic.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/machine.h"

namespace platform {

struct HeadlessOptions {
  int64_t startMicros = 12LL * 3600 * 1'000'000;  // 12:00:00
  std::string dir = ".";                          // where the program's files are
  int64_t idleStepMicros = 1000;
  int64_t keyReadStepMicros = 0;
  bool readOnlyFiles = false;  // every file opens as one that cannot be written
  // When driven by a script engine: once a program that idles has caught
  // up (two passes with no input waiting), the passes until the next thing
  // due (the clock's next tick when it watches the clock, the periodic
  // event, the end of the wait) are skipped in one step. They would do
  // nothing the program can observe; a day's wait takes moments. Only for
  // programs that are not paced by key reads (keyReadStepMicros 0).
  bool skipIdleSpans = false;
};

struct ToneRecord {
  int frequencyHz;
  double ticks;
};

class HeadlessMachine : public Machine {
 public:
  explicit HeadlessMachine(HeadlessOptions options = {});
  ~HeadlessMachine() override;

  std::string FilePath(const std::string& name) const override;
  bool OpenFile(File& file, const std::string& path) override;
  bool ReplaceFile(const std::string& path, const std::string& bytes, std::string& error) override;

  // The backend's side, for the script engine and the tests: input, the
  // clock and requests to end go in here.
  using Machine::Event;
  using Machine::FeedButton;
  using Machine::FeedKey;
  using Machine::FeedMove;
  using Machine::GetClock;
  using Machine::IdleWaitMillis;
  using Machine::Keyboard;
  using Machine::Mouse;
  using Machine::ObserveInput;
  using Machine::RequestQuit;
  // The end of a real machine that lost its display, between two steps.
  using Machine::RunAbruptEnd;

  // The virtual clock, for tests that drive the machine directly.
  void AdvanceMicros(int64_t micros) { GetClock().SetElapsed(GetClock().Elapsed() + micros); }
  int64_t NowMicros() const { return vclock_.Elapsed(); }
  const std::vector<ToneRecord>& Tones() const { return tones_; }
  // The virtual time of one frame of a program paced by key reads, or 0.
  int64_t FrameMicros() const { return options_.keyReadStepMicros; }

  // ---- Driving by a script engine (see the class comment).
  // Runs `program` on its own thread until its first pacing call at or
  // after the current time, or until it ends.
  void StartProgram(std::function<void()> program);
  // Lets the program run until the clock reaches `targetMicros` (or it ends).
  void RunUntil(int64_t targetMicros);
  // Input for a pass of its own: `feed` gives it (through the Feed calls)
  // at the first end of a pass that finds nothing waiting, and the program
  // takes it at once. Queued feeds go in one per pass, in order: input
  // given one step per pass, as by a hand slower than the program.
  void FeedAtPassEnd(std::function<void()> feed) { atPassEnd_.push_back(std::move(feed)); }
  bool FeedsQueued() const { return !atPassEnd_.empty(); }
  // Lets the program run `count` more frames (keyboard polls) of `micros`
  // each, for a program that paces by frames.
  void RunFrames(int64_t count, int64_t micros);
  bool PacesByFrames() const { return options_.keyReadStepMicros > 0; }
  // Stops the program where it is, as if the power went off.
  void PowerOff();
  bool ProgramEnded() const { return ended_; }
  int ExitStatus() const { return exitStatus_; }
  // Set when the program ended by an unexpected exception.
  const std::string& Failure() const { return failure_; }

 protected:
  void Pump() override {}
  void PlayTone(int frequencyHz, double ticks) override { tones_.push_back({frequencyHz, ticks}); }
  void KeyPolled() override;
  void IdleWait(bool inputWaiting) override;
  // Input given while the program waits at a pacing call reaches it after
  // the step it is about to take.
  int64_t InputSeenMicros() const override;

 private:
  struct PowerOffSignal {};
  // Hands control to the engine once the clock reached its target.
  void YieldIfTargetReached();
  // How many steps of `stepMicros` the next one may be: up to the first
  // pass at or after the next thing due or the engine's target.
  int64_t StepsToSkip(int64_t stepMicros);
  void Finish(int status, std::string failure);

  HeadlessOptions options_;
  const Clock& vclock_;
  std::vector<ToneRecord> tones_;
  std::deque<std::function<void()>> atPassEnd_;

  std::mutex mutex_;
  std::condition_variable cv_;
  bool driven_ = false;
  bool programTurn_ = false;
  bool pacedByFrame_ = false;  // the program waits in a keyboard poll
  bool stopping_ = false;
  bool ended_ = false;
  int exitStatus_ = 0;
  std::string failure_;
  int64_t target_ = 0;
  int quietPasses_ = 0;  // idle passes in a row with no input waiting
  std::thread thread_;
};

}  // namespace platform
