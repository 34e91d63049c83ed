#pragma once
// The VGA ROM's 8x8 code page 437 glyphs: 256 characters of 8 row bytes,
// bit 7 the leftmost pixel.
#include <array>
#include <cstdint>

namespace platform {
const std::array<std::array<uint8_t, 8>, 256>& RomFont8x8();
}
