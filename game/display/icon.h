#pragma once
// The game's icon for the window system and the desktop menu: the window
// icon picture of the title bar, without the ring of title-bar colour
// around it, 16x16.
#include <cstdint>
#include <vector>

#include "game/display/screen.h"
#include "platform/vga16.h"

namespace veska {

constexpr int kIconSize = 16;

// 16x16 pixels of 0xAARRGGBB, row by row, through the screen's palette.
std::vector<uint32_t> IconArgb(const Image& icon, const platform::Vga16& screen);

}  // namespace veska
