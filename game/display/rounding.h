#pragma once
#include <cmath>

namespace veska {

// Rounds to the nearest integer, halves to the even neighbour (as the
// game's arithmetic rounds everywhere).
inline int RoundHalfEven(double v) { return static_cast<int>(std::nearbyint(v)); }

}  // namespace veska
