#pragma once
// The BIOS clock: ticks since local midnight at 1193182/65536 Hz.
#include <cstdint>

namespace platform {

class Clock {
 public:
  static constexpr int64_t kTickNumerator = 1193182;  // ticks per 65536 s
  static constexpr int64_t kTickDenominator = 65536;
  static constexpr uint32_t kTicksPerDay = 0x1800B0;  // where the BIOS count wraps
  static constexpr int64_t kMicrosPerDay = 86'400'000'000;

  // startMicros: the local time of day (microseconds since midnight) at
  // which the clock's elapsed time is 0.
  explicit Clock(int64_t startMicros = 0) : startMicros_(startMicros), ticks_(TicksAt(startMicros)) {}

  // The time of day (microseconds since midnight) at elapsed time 0.
  int64_t StartMicros() const { return startMicros_; }
  void SetStartMicros(int64_t micros) {
    startMicros_ = micros;
    ticks_ = TicksAt(startMicros_ + elapsedMicros_);
  }
  // Elapsed microseconds since the start; set by the backend.
  void SetElapsed(int64_t micros) {
    elapsedMicros_ = micros;
    ticks_ = TicksAt(startMicros_ + elapsedMicros_);
  }
  int64_t Elapsed() const { return elapsedMicros_; }

  // Ticks counted since the start of the day the clock started in; never
  // goes back (the periodic event counts with it).
  // Counted when the time is set: the periodic event asks at every safe
  // point, far more often than the time changes in a program that never
  // waits.
  int64_t MonotonicTicks() const { return ticks_; }
  // Ticks since the last midnight: back to 0 when midnight passes.
  uint32_t TicksSinceMidnight() const { return static_cast<uint32_t>(MonotonicTicks() % kTicksPerDay); }
  // Time of day in single-precision seconds at tick resolution.
  float TimeOfDay() const {
    return static_cast<float>(static_cast<double>(TicksSinceMidnight()) * kTickDenominator / kTickNumerator);
  }
  // Microseconds of elapsed time at which the monotonic count reaches tick n.
  int64_t ElapsedAtTick(int64_t n) const;

  static int64_t TicksAt(int64_t micros) {
    // Ticks completed at this time; the day wraps at the BIOS count.
    const int64_t days = micros / kMicrosPerDay;
    const int64_t inDay = micros % kMicrosPerDay;
    const int64_t ticks = static_cast<int64_t>((inDay * kTickNumerator) / (kTickDenominator * 1'000'000));
    return days * kTicksPerDay + (ticks < kTicksPerDay ? ticks : kTicksPerDay - 1);
  }

 private:
  int64_t startMicros_;
  int64_t elapsedMicros_ = 0;
  int64_t ticks_;
};

}  // namespace platform
