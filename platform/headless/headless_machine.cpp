#include "platform/headless/headless_machine.h"

#include <algorithm>
#include <exception>

namespace platform {

HeadlessMachine::HeadlessMachine(HeadlessOptions options)
    : Machine(options.startMicros), options_(std::move(options)), vclock_(GetClock()) {}

HeadlessMachine::~HeadlessMachine() { PowerOff(); }

namespace {
constexpr const char* kReadOnly = "Permission denied (a read-only file)";
}  // namespace

std::string HeadlessMachine::FilePath(const std::string& name) const {
  if (options_.dir.empty() || options_.dir == ".") return name;
  return options_.dir + "/" + name;
}

bool HeadlessMachine::OpenFile(File& file, const std::string& path) {
  if (!Machine::OpenFile(file, path)) return false;
  if (options_.readOnlyFiles) file.RefuseWrites(kReadOnly);
  return true;
}

bool HeadlessMachine::ReplaceFile(const std::string& path, const std::string& bytes, std::string& error) {
  if (!options_.readOnlyFiles) return Machine::ReplaceFile(path, bytes, error);
  error = kReadOnly;
  return false;
}

void HeadlessMachine::IdleWait(bool inputWaiting) {
  // Input waiting is taken at once: the passes that take it take no time.
  while (!inputWaiting && !atPassEnd_.empty()) {
    const std::function<void()> feed = std::move(atPassEnd_.front());
    atPassEnd_.pop_front();
    feed();
    inputWaiting = InputWaiting();
  }
  if (inputWaiting) {
    quietPasses_ = 0;
    return;
  }
  quietPasses_ = Keyboard().Waiting() ? 0 : quietPasses_ + 1;
  pacedByFrame_ = false;
  // The clock moves on first: the engine gets its turn once it reached the
  // target, and the next pass takes what it gave at that moment.
  int64_t step = options_.idleStepMicros;
  if (driven_ && options_.skipIdleSpans && options_.keyReadStepMicros == 0 && quietPasses_ >= 2) {
    step *= StepsToSkip(step);
    quietPasses_ = 0;
  }
  AdvanceMicros(step);
  YieldIfTargetReached();
}

void HeadlessMachine::KeyPolled() {
  if (options_.keyReadStepMicros <= 0) return;
  pacedByFrame_ = true;
  YieldIfTargetReached();
  AdvanceMicros(options_.keyReadStepMicros);
}

void HeadlessMachine::YieldIfTargetReached() {
  if (!driven_) return;
  std::unique_lock lock(mutex_);
  if (vclock_.Elapsed() >= target_) {
    programTurn_ = false;
    cv_.notify_all();
    cv_.wait(lock, [this] { return programTurn_ || stopping_; });
    quietPasses_ = 0;  // the engine may have given input meanwhile
  }
  if (stopping_) throw PowerOffSignal{};
}

int64_t HeadlessMachine::InputSeenMicros() const {
  // A frame-paced program takes input given at its poll after the frame's
  // step; an idling one in the pass that follows, at once.
  return vclock_.Elapsed() + (driven_ && pacedByFrame_ ? options_.keyReadStepMicros : 0);
}

int64_t HeadlessMachine::StepsToSkip(int64_t stepMicros) {
  // The passes run at now + k * stepMicros; the first one at or after a
  // moment is the one that must run there.
  const int64_t now = vclock_.Elapsed();
  auto stepsTo = [&](int64_t moment) { return moment <= now ? int64_t{1} : 1 + (moment - now - 1) / stepMicros; };
  return std::max<int64_t>(1, std::min(stepsTo(target_), stepsTo(NextDueMicros())));
}

void HeadlessMachine::Finish(int status, std::string failure) {
  std::lock_guard lock(mutex_);
  ended_ = true;
  exitStatus_ = status;
  failure_ = std::move(failure);
  programTurn_ = false;
  cv_.notify_all();
}

void HeadlessMachine::StartProgram(std::function<void()> program) {
  driven_ = true;
  target_ = vclock_.Elapsed();
  programTurn_ = true;
  thread_ = std::thread([this, program = std::move(program)] {
    {
      std::unique_lock lock(mutex_);
      cv_.wait(lock, [this] { return programTurn_ || stopping_; });
      if (stopping_) return;
    }
    try {
      program();
      Finish(0, {});
    } catch (const ProgramExit& e) {
      Finish(e.status, {});
    } catch (const PowerOffSignal&) {
      Finish(0, {});
    } catch (const std::exception& e) {
      Finish(3, e.what());
    }
  });
  std::unique_lock lock(mutex_);
  cv_.wait(lock, [this] { return !programTurn_ || ended_; });
}

void HeadlessMachine::RunUntil(int64_t targetMicros) {
  if (!driven_ || ended_ || targetMicros <= vclock_.Elapsed()) return;
  std::unique_lock lock(mutex_);
  target_ = targetMicros;
  programTurn_ = true;
  cv_.notify_all();
  cv_.wait(lock, [this] { return !programTurn_ || ended_; });
}

void HeadlessMachine::RunFrames(int64_t count, int64_t micros) {
  if (!PacesByFrames() || count <= 0 || micros <= 0) return;
  const int64_t kept = options_.keyReadStepMicros;
  options_.keyReadStepMicros = micros;
  RunUntil(vclock_.Elapsed() + count * micros);
  options_.keyReadStepMicros = kept;
}

void HeadlessMachine::PowerOff() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    cv_.notify_all();
  }
  thread_.join();
}

}  // namespace platform
