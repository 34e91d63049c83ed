#pragma once
// The game's 8x8 font and DrawText.
#include <array>
#include <cstdint>
#include <string_view>

#include "game/display/screen.h"

namespace veska {

// Font[row][code]: a dash pattern whose high byte holds the glyph row's 8
// pixels, bit 15 the leftmost.
using Font = std::array<std::array<uint16_t, 256>, 8>;

// Draws each byte of `text` (code page 437) as 8 one-row lines from
// (x + 8k, y + r); only glyph pixels change.
void DrawText(Screen& screen, const Font& font, std::string_view text, int colour, int x, int y);

}  // namespace veska
