#include "platform/random.h"

#include <bit>

namespace platform {

void Random::Seed(float timeOfDay) { engine_.seed(std::bit_cast<uint32_t>(timeOfDay)); }

double Random::Next() {
  // 53 random bits from two 32-bit draws: exact and portable.
  const uint64_t hi = engine_() >> 5;
  const uint64_t lo = engine_() >> 6;
  return static_cast<double>(hi * 67108864ull + lo) / 9007199254740992.0;
}

}  // namespace platform
