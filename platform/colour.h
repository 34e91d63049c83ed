#pragma once
// Palette colours (6 bits a channel, as the VGA's DAC holds them) as the
// 8-bit colours of today's screens and files.
#include <cstdint>

#include "platform/vga16.h"

namespace platform {

// 0..63 to 0..255, rounded: 63 is 255, 0 is 0.
inline uint8_t Expand6(uint8_t v) { return static_cast<uint8_t>((v * 255 + 31) / 63); }

// Opaque 0xAARRGGBB.
inline uint32_t Argb(const Rgb6& c) {
  return 0xFF000000u | (uint32_t{Expand6(c.r)} << 16) | (uint32_t{Expand6(c.g)} << 8) | Expand6(c.b);
}

}  // namespace platform
