#include "platform/random.h"

#include <cstring>

namespace platform {

void Random::Seed(float timeOfDay) {
  // The float's own bits (memcpy: some standard libraries lack bit_cast).
  uint32_t bits = 0;
  std::memcpy(&bits, &timeOfDay, sizeof bits);
  engine_.seed(bits);
}

double Random::Next() {
  // 53 random bits from two 32-bit draws: exact and portable.
  const uint64_t hi = engine_() >> 5;
  const uint64_t lo = engine_() >> 6;
  return static_cast<double>(hi * 67108864ull + lo) / 9007199254740992.0;
}

}  // namespace platform
