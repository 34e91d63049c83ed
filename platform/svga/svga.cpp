#include "platform/svga/svga.h"

#include <algorithm>
#include <array>

#include "platform/svga/rom_font.h"

namespace platform {

int Svga::SetMode(int mode) {
  if (mode != kMode360x480) return 0;
  machine_.SetMode(VideoMode::Graphics360x480x256);
  return -1;
}

void Svga::SetBorder(uint8_t colour) { machine_.Screen256().SetBorder(colour); }

void Svga::FillScreen(uint8_t colour) { machine_.Screen256().Fill(colour); }

void Svga::FillBox(int left, int top, int right, int bottom, uint8_t colour) {
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, Vga256::kWidth - 1);
  bottom = std::min(bottom, Vga256::kHeight - 1);
  if (left > right || top > bottom) return;
  machine_.Screen256().FillBox(left, top, right, bottom, colour);
}

void Svga::DrawText(const char* text, int count, int x, int y, uint8_t fg, uint8_t bg) {
  Vga256& screen = machine_.Screen256();
  const auto& font = RomFont8x8();
  for (int k = 0; k < count && text[k] != '\0'; ++k) {
    const auto& glyph = font[static_cast<unsigned char>(text[k])];
    const int left = x + 8 * k;
    // The columns of this glyph that are on the screen.
    const int from = std::max(0, -left), to = std::min(8, Vga256::kWidth - left);
    if (from >= to) continue;
    for (int r = 0; r < 8; ++r) {
      const int py = y + r;
      if (py < 0 || py >= Vga256::kHeight) continue;
      std::array<uint8_t, 8> row{};
      for (int c = 0; c < 8; ++c) row[static_cast<size_t>(c)] = (glyph[static_cast<size_t>(r)] & (0x80 >> c)) ? fg : bg;
      screen.PutSpan(py, left + from, row.data() + from, to - from);
    }
  }
}

}  // namespace platform
