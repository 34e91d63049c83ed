#pragma once
// Video memory, DAC and border of the 360x480 256-colour mode.
#include <array>
#include <cstdint>
#include <cstring>

#include "platform/vga16.h"

namespace platform {

// The DAC contents the BIOS loads when it sets a 256-colour mode.
const std::array<Rgb6, 256>& DefaultVgaPalette();

class Vga256 {
 public:
  static constexpr int kWidth = 360;
  static constexpr int kHeight = 480;

  // Mode set: default palette, every pixel 0, border 0.
  void Reset();

  uint8_t Get(int x, int y) const { return pixels_[y * kWidth + x]; }
  // Row y from x1 to x2 inclusive; the caller keeps them on the screen.
  void FillSpan(int y, int x1, int x2, uint8_t colour);
  void Fill(uint8_t colour);
  // The rectangle from (x1, y1) to (x2, y2), both included; the caller
  // keeps it on the screen.
  void FillBox(int x1, int y1, int x2, int y2, uint8_t colour);
  // `count` pixels of row y from x on; the caller keeps them on the screen.
  // Inline, so that a call with a constant count is a single store.
  void PutSpan(int y, int x, const uint8_t* pixels, int count) {
    std::memcpy(pixels_.data() + y * kWidth + x, pixels, static_cast<size_t>(count));
    ++generation_;
  }
  const uint8_t* Pixels() const { return pixels_.data(); }

  const Rgb6& Palette(int index) const { return palette_[index & 255]; }
  uint8_t Border() const { return border_; }
  void SetBorder(uint8_t colour) {
    border_ = colour;
    ++generation_;
  }
  uint64_t Generation() const { return generation_; }

 private:
  std::array<uint8_t, kWidth * kHeight> pixels_{};
  std::array<Rgb6, 256> palette_{};
  uint8_t border_ = 0;
  uint64_t generation_ = 0;
};

}  // namespace platform
