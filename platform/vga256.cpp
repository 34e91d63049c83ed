#include "platform/vga256.h"

#include <algorithm>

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

void Vga256::Fill(uint8_t colour) {
  pixels_.fill(colour);
  ++generation_;
}

}  // namespace platform
