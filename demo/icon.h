#pragma once
// TIRMOL's icon for the window system and the desktop menu: a short worm
// of boxes in the default 256-colour palette on the demo's background.
#include <cstdint>
#include <vector>

namespace tirmol {

constexpr int kIconSize = 16;

// 16x16 pixels of 0xAARRGGBB, row by row.
std::vector<uint32_t> WormIconArgb();

}  // namespace tirmol
