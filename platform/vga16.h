#pragma once
// Video memory and palette of the 640x480 16-colour mode.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

namespace platform {

struct Rgb6 {
  uint8_t r = 0, g = 0, b = 0;  // 0..63 each
  bool operator==(const Rgb6&) const = default;
};

// The display modes the machine offers.
enum class VideoMode {
  Text80x25,        // the text screen: empty, grey on black
  Graphics640x200,  // two-colour graphics, shown black
  Graphics640x480x16,
  Graphics360x480x256,
};

// 640x480 bytes of palette indices 0..15 and a 16-entry palette. Colours are
// applied only when a backend shows the picture, so a palette change affects
// every pixel of that value at once.
class Vga16 {
 public:
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 480;

  // Pixel (x, y); the caller keeps x and y on the screen.
  uint8_t Get(int x, int y) const { return pixels_[y * kWidth + x]; }
  void Set(int x, int y, uint8_t colour) {
    pixels_[y * kWidth + x] = static_cast<uint8_t>(colour & 15);
    ++generation_;
    Written(y, y);
  }
  // Pixels x0..x1 of row y; the caller keeps them on the screen, x0 <= x1.
  void FillRow(int y, int x0, int x1, uint8_t colour) {
    std::memset(&pixels_[static_cast<size_t>(y * kWidth + x0)], colour & 15, static_cast<size_t>(x1 - x0 + 1));
    ++generation_;
    Written(y, y);
  }
  // Whole memory, for backends and tests.
  const uint8_t* Pixels() const { return pixels_.data(); }
  // Clears every pixel to 0.
  void Clear() {
    pixels_.fill(0);
    ++generation_;
    Written(0, kHeight - 1);
  }

  const Rgb6& Palette(int index) const { return palette_[index & 15]; }
  void SetPalette(int index, Rgb6 colour) {
    palette_[index & 15] = Rgb6{static_cast<uint8_t>(colour.r & 63), static_cast<uint8_t>(colour.g & 63),
                                static_cast<uint8_t>(colour.b & 63)};
    ++generation_;
    Written(0, kHeight - 1);
  }

  // Changes whenever a pixel or a palette entry is written; a backend compares
  // it to know whether the picture must be shown again.
  uint64_t Generation() const { return generation_; }

  // The rows written since the last call (a palette entry counts for all of
  // them), as top and bottom; none when top > bottom. A backend that shows
  // only what changed takes them at each picture.
  struct Rows {
    int top = kHeight, bottom = -1;
  };
  Rows TakeWrittenRows() { return std::exchange(written_, Rows{}); }

 private:
  void Written(int top, int bottom) {
    written_.top = std::min(written_.top, top);
    written_.bottom = std::max(written_.bottom, bottom);
  }

  std::array<uint8_t, kWidth * kHeight> pixels_{};
  std::array<Rgb6, 16> palette_{};
  uint64_t generation_ = 0;
  Rows written_{0, kHeight - 1};
};

}  // namespace platform
