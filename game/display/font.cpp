/*
 * Draws text one glyph row at a time: each font entry serves as the dash pattern of an 8-pixel
 * line, so clear bits leave the background.
 */
#include "game/display/font.h"

namespace veska {

void DrawText(Screen& screen, const Font& font, std::string_view text, int colour, int x, int y) {
  const int n = static_cast<int>(text.size());
  for (int k = 0; k < n; ++k) {
    const auto c = static_cast<unsigned char>(text[static_cast<size_t>(k)]);
    for (int r = 0; r < 8; ++r) {
      screen.DrawLine(x + 8 * k, y + r, x + 8 * k + 7, y + r, colour, font[static_cast<size_t>(r)][c]);
    }
  }
}

}  // namespace veska
