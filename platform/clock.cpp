#include "platform/clock.h"

namespace platform {

int64_t Clock::ElapsedAtTick(int64_t n) const {
  const int64_t days = n / kTicksPerDay;
  const int64_t inDay = n % kTicksPerDay;
  // The first microsecond at which TicksAt reaches inDay ticks.
  const int64_t num = inDay * kTickDenominator * 1'000'000;
  int64_t micros = static_cast<int64_t>((num + kTickNumerator - 1) / kTickNumerator);
  return days * kMicrosPerDay + micros - startMicros_;
}

}  // namespace platform
