#pragma once
// Measurements for the benchmarks, written when VESKA_BENCH_LOG names a
// file: the moment of the first present, the latency of every input from
// its arrival to the present that shows it, and at the end the number of
// key polls and of presents. Only in a build for the benchmarks (the CMake
// option VESKA_BENCH_LOG): the programs as installed read no variable.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace platform {

class BenchLog {
 public:
  BenchLog() = default;
  BenchLog(const BenchLog&) = delete;
  BenchLog& operator=(const BenchLog&) = delete;
  ~BenchLog() { Close({}); }

  void Open();  // does nothing unless VESKA_BENCH_LOG is set (and built in)
  void Close(std::chrono::steady_clock::duration running);

  // An input event with its SDL timestamp, not shown yet.
  void Input(uint32_t timestamp) {
    if (file_) unshown_.push_back(timestamp);
  }
  // A present of `picture` (width x height, 0xAARRGGBB); the first one is
  // also written whole, raw, to the log's name with ".first" added, so
  // that a benchmark can check what it timed.
  void Presented(const std::vector<uint32_t>& picture, int width, int height);
  void KeyPolled() { ++keyPolls_; }

 private:
  FILE* file_ = nullptr;
  std::string path_;
  bool presentedOnce_ = false;
  std::vector<uint32_t> unshown_;
  uint64_t keyPolls_ = 0;
  uint64_t presents_ = 0;
};

}  // namespace platform
