#pragma once
// Measurements for the benchmarks, written when VESKA_BENCH_LOG names a
// file: the moment of the first present, the latency of every input from
// its arrival to the present that shows it, and the number of key polls.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace platform {

class BenchLog {
 public:
  BenchLog() = default;
  BenchLog(const BenchLog&) = delete;
  BenchLog& operator=(const BenchLog&) = delete;
  ~BenchLog() { Close({}); }

  void Open();  // does nothing unless VESKA_BENCH_LOG is set
  void Close(std::chrono::steady_clock::duration running);

  // An input event with its SDL timestamp, not shown yet.
  void Input(uint32_t timestamp) {
    if (file_) unshown_.push_back(timestamp);
  }
  void Presented();
  void KeyPolled() { ++keyPolls_; }

 private:
  FILE* file_ = nullptr;
  bool presentedOnce_ = false;
  std::vector<uint32_t> unshown_;
  uint64_t keyPolls_ = 0;
};

}  // namespace platform
