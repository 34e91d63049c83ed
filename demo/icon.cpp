#include "demo/icon.h"

#include <cstddef>

#include "platform/colour.h"
#include "platform/vga256.h"

namespace tirmol {

std::vector<uint32_t> WormIconArgb() {
  const auto& palette = platform::DefaultVgaPalette();
  std::vector<uint32_t> argb(kIconSize * kIconSize, platform::Argb(platform::Rgb6{14, 14, 28}));
  // Five boxes along an arc, tail first, each drawn over the one before,
  // in colours of the palette's rainbow.
  const struct { int x, y, colour; } boxes[] = {{0, 9, 32}, {3, 6, 36}, {6, 4, 40}, {9, 4, 44}, {11, 7, 48}};
  for (const auto& b : boxes) {
    for (int y = b.y; y < b.y + 5 && y < kIconSize; ++y) {
      for (int x = b.x; x < b.x + 5 && x < kIconSize; ++x) {
        argb[static_cast<size_t>(y * kIconSize + x)] = platform::Argb(palette[static_cast<size_t>(b.colour)]);
      }
    }
  }
  return argb;
}

}  // namespace tirmol
