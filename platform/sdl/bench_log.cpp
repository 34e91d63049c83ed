/*
 * Logs timings as lines of text. Marks made before Open wait in memory and are written by it;
 * input timestamps gather until the next Presented, which turns each into a latency. Close writes
 * the two totals and ends the log. With file_ null, Input, Presented and Close do nothing.
 */
#include "platform/sdl/bench_log.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

namespace platform {

namespace {

// A new file for writing; an existing one is emptied, but never through a
// symbolic link.
FILE* Create(const std::string& path, const char* mode) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return nullptr;
  FILE* f = ::fdopen(fd, mode);
  // A FILE takes over the descriptor and closes it in fclose; without one it must be closed here.
  if (!f) ::close(fd);
  return f;
}

long long SteadyMicros(std::chrono::steady_clock::time_point at = std::chrono::steady_clock::now()) {
  return std::chrono::duration_cast<std::chrono::microseconds>(at.time_since_epoch()).count();
}

}  // namespace

void BenchLog::Open() {
#if VESKA_BENCH_LOG
  if (const char* log = std::getenv("VESKA_BENCH_LOG"); log && *log) {
    file_ = Create(log, "w");
    path_ = log;
  }
#endif
  for (const auto& [name, us] : marks_) {
    if (file_) std::fprintf(file_, "mark %s %lld\n", name, us);
  }
  // Dropped even with no log; opened_ then stops Mark from storing more.
  marks_.clear();
  opened_ = true;
}

void BenchLog::Mark(const char* name, std::chrono::steady_clock::time_point at) {
  if (file_) {
    std::fprintf(file_, "mark %s %lld\n", name, SteadyMicros(at));
  } else if (VESKA_BENCH_LOG && !opened_) {
    // Only the pointer is kept, so the name must stay valid until Open.
    marks_.emplace_back(name, SteadyMicros(at));
  }
}

void BenchLog::Close(std::chrono::steady_clock::duration running) {
  // Lets the destructor's Close do nothing after an explicit one.
  if (!file_) return;
  const auto us = std::chrono::duration_cast<std::chrono::microseconds>(running).count();
  std::fprintf(file_, "key-polls %llu %lld\n", static_cast<unsigned long long>(keyPolls_), static_cast<long long>(us));
  std::fprintf(file_, "presents %llu %lld\n", static_cast<unsigned long long>(presents_), static_cast<long long>(us));
  std::fclose(file_);
  file_ = nullptr;
}

void BenchLog::Presented(const std::vector<uint32_t>& picture, int width, int height) {
  if (!file_) return;
  ++presents_;
  if (!presentedOnce_) {
    const long long shownAt = SteadyMicros();  // before the picture is written out
    if (FILE* f = picture.empty() ? nullptr : Create(path_ + ".first", "wb")) {
      std::fprintf(f, "%d %d\n", width, height);
      std::fwrite(picture.data(), sizeof(uint32_t), picture.size(), f);
      std::fclose(f);
    }
    std::fprintf(file_, "first-present %lld\n", shownAt);
    presentedOnce_ = true;
  }
  const Uint32 shown = SDL_GetTicks();
  // Unsigned subtraction holds across the tick counter's wrap: 10 - 4294967290 gives 16.
  for (uint32_t t : unshown_) std::fprintf(file_, "latency-ms %u\n", shown - t);
  unshown_.clear();
  std::fflush(file_);
}

}  // namespace platform
