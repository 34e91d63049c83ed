#pragma once
// Measurements for the benchmarks, written when VESKA_BENCH_LOG names a
// file: the moments of the start-up and of the first present, the latency
// of every input from its arrival to the present that shows it, and at the end the number of
// key polls and of presents. Only in a build for the benchmarks (the CMake
// option VESKA_BENCH_LOG): the programs as installed read no variable.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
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
  // A moment of the start-up, named, as "mark NAME MICROS" (the steady
  // clock); moments before Open are kept and written by it.
  void Mark(const char* name, std::chrono::steady_clock::time_point at = std::chrono::steady_clock::now());

 private:
  FILE* file_ = nullptr;
  std::string path_;
  bool presentedOnce_ = false;
  std::vector<uint32_t> unshown_;
  uint64_t keyPolls_ = 0;
  uint64_t presents_ = 0;
  std::vector<std::pair<const char*, long long>> marks_;  // before Open
  bool opened_ = false;
};

}  // namespace platform
