#include "platform/sdl/bench_log.h"

#include <SDL.h>

#include <cstdlib>

namespace platform {

void BenchLog::Open() {
  if (const char* log = std::getenv("VESKA_BENCH_LOG"); log && *log) {
    file_ = std::fopen(log, "w");
    path_ = log;
  }
}

void BenchLog::Close(std::chrono::steady_clock::duration running) {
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
    if (FILE* f = std::fopen((path_ + ".first").c_str(), "wb")) {
      std::fprintf(f, "%d %d\n", width, height);
      std::fwrite(picture.data(), sizeof(uint32_t), picture.size(), f);
      std::fclose(f);
    }
    const auto mono =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch());
    std::fprintf(file_, "first-present %lld\n", static_cast<long long>(mono.count()));
    presentedOnce_ = true;
  }
  const Uint32 shown = SDL_GetTicks();
  for (uint32_t t : unshown_) std::fprintf(file_, "latency-ms %u\n", shown - t);
  unshown_.clear();
  std::fflush(file_);
}

}  // namespace platform
