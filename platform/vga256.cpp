#include "platform/vga256.h"

#include <algorithm>
#include <cstring>

namespace platform {

const std::array<Rgb6, 256>& DefaultVgaPalette() {
  static const std::array<Rgb6, 256> kPalette = {{
#include "platform/vga_palette.inc"
  }};
  return kPalette;
}

void Vga256::Reset() {
  pixels_.fill(0);
  palette_ = DefaultVgaPalette();
  border_ = 0;
  ++generation_;
}

void Vga256::FillSpan(int y, int x1, int x2, uint8_t colour) {
  std::fill(pixels_.begin() + y * kWidth + x1, pixels_.begin() + y * kWidth + x2 + 1, colour);
  ++generation_;
}

void Vga256::FillBox(int x1, int y1, int x2, int y2, uint8_t colour) {
  const auto width = static_cast<size_t>(x2 - x1 + 1);
  uint8_t* row = pixels_.data() + y1 * kWidth + x1;
  // Narrow boxes (the worm's are 21 pixels wide) are filled a row at a time
  // with two overlapping stores of a fixed size, which the compiler makes
  // into a couple of instructions; a call to memset per row costs more
  // than the row.
  uint8_t line[32];
  std::memset(line, colour, sizeof line);
  auto rows = [&](auto store) {
    for (int y = y1; y <= y2; ++y, row += kWidth) store(row);
  };
  if (width > 16 && width <= 24) {
    rows([&](uint8_t* r) { std::memcpy(r, line, 16), std::memcpy(r + width - 8, line, 8); });
  } else if (width >= 16 && width <= 32) {
    rows([&](uint8_t* r) { std::memcpy(r, line, 16), std::memcpy(r + width - 16, line, 16); });
  } else if (width >= 8 && width < 16) {
    rows([&](uint8_t* r) { std::memcpy(r, line, 8), std::memcpy(r + width - 8, line, 8); });
  } else if (width >= 4 && width < 8) {
    rows([&](uint8_t* r) { std::memcpy(r, line, 4), std::memcpy(r + width - 4, line, 4); });
  } else {
    rows([&](uint8_t* r) { std::memset(r, colour, width); });
  }
  ++generation_;
}

void Vga256::Fill(uint8_t colour) {
  pixels_.fill(colour);
  ++generation_;
}

}  // namespace platform
