#pragma once
// The game's icon for the window system and the desktop menu: the window
// icon picture of the title bar, without the ring of title-bar colour
// around it, 16x16.
#include <cstdint>
#include <vector>

#include "game/display/screen.h"
#include "platform/machine.h"
#include "platform/vga16.h"

namespace veska {

constexpr int kIconSize = 16;

// 16x16 pixels of 0xAARRGGBB, row by row, through the screen's palette.
std::vector<uint32_t> IconArgb(const Image& icon, const platform::Vga16& screen);
// The icon as the game's start-up draws it, on `machine` (the icon tools
// draw it on a machine of their own).
std::vector<uint32_t> GameIconArgb(platform::Machine& machine);
// A 16x16 icon scaled by whole pixels to size x size (a multiple of 16).
std::vector<uint32_t> ScaledIcon(const std::vector<uint32_t>& argb, int size);

}  // namespace veska
