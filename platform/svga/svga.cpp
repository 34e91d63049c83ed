#include "platform/svga/svga.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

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

namespace {

// For each glyph row byte, a word whose bytes are 0xFF where the row has a
// pixel of the glyph, in memory order: a cell row is then two ANDs and an
// OR, stored as one 8-byte word.
constexpr std::array<uint64_t, 256> GlyphMasks() {
  std::array<uint64_t, 256> masks{};
  for (int bits = 0; bits < 256; ++bits) {
    uint64_t m = 0;
    for (int c = 0; c < 8; ++c) {
      const int shift = std::endian::native == std::endian::little ? 8 * c : 8 * (7 - c);
      if (bits & (0x80 >> c)) m |= uint64_t{0xFF} << shift;
    }
    masks[static_cast<size_t>(bits)] = m;
  }
  return masks;
}
constexpr std::array<uint64_t, 256> kGlyphMasks = GlyphMasks();

}  // namespace

void Svga::DrawText(const char* text, int count, int x, int y, uint8_t fg, uint8_t bg) {
  Vga256& screen = machine_.Screen256();
  const auto& font = RomFont8x8();
  const uint64_t fgs = fg * 0x0101010101010101ull, bgs = bg * 0x0101010101010101ull;
  for (int k = 0; k < count && text[k] != '\0'; ++k) {
    const auto& glyph = font[static_cast<unsigned char>(text[k])];
    const int left = x + 8 * k;
    // The columns of this glyph that are on the screen.
    const int from = std::max(0, -left), to = std::min(8, Vga256::kWidth - left);
    if (from >= to) continue;
    for (int r = 0; r < 8; ++r) {
      const int py = y + r;
      if (py < 0 || py >= Vga256::kHeight) continue;
      const uint64_t m = kGlyphMasks[glyph[static_cast<size_t>(r)]];
      const uint64_t word = (m & fgs) | (~m & bgs);
      uint8_t row[8];
      std::memcpy(row, &word, sizeof row);
      if (from == 0 && to == 8) {
        screen.PutSpan(py, left, row, 8);
      } else {
        screen.PutSpan(py, left + from, row + from, to - from);
      }
    }
  }
}

}  // namespace platform
