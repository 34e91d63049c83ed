/*
 * Turns the machine's video memory into 32-bit pixels for a range of rows. ComposePicture converts
 * the palette once into a table through Word, then looks up each pixel, and in the 16-colour mode
 * draws the arrow last so that it lies on top. ShownPicture::Now captures the values that tell a
 * backend whether composing again is needed.
 */
#include "platform/picture.h"

#include <algorithm>
#include <array>

#include "platform/colour.h"

namespace platform {

namespace {

// The classic arrow: X black edge, . white, blank transparent; hot spot at
// the top-left tip.
constexpr std::array<const char*, 19> kArrow = {
    "X           ", "XX          ", "X.X         ", "X..X        ", "X...X       ", "X....X      ", "X.....X     ",
    "X......X    ", "X.......X   ", "X........X  ", "X.........X ", "X......XXXXX", "X...X..X    ", "X..XX..X    ",
    "X.X  X..X   ", "XX   X..X   ", "X     X..X  ", "      X..X  ", "       XX   "};

uint32_t Word(const Rgb6& c, PixelOrder order) {
  const uint32_t argb = Argb(c);
  if (order == PixelOrder::kArgb) return argb;
  // Alpha and green stay put while red and blue change places: 0xFF112233 becomes 0xFF332211.
  return (argb & 0xFF00FF00u) | ((argb >> 16) & 0xFFu) | ((argb & 0xFFu) << 16);
}

}  // namespace

void PictureSize(VideoMode mode, int& width, int& height) {
  const bool wide = mode == VideoMode::Graphics360x480x256;
  width = wide ? Vga256::kWidth : Vga16::kWidth;
  height = wide ? Vga256::kHeight : Vga16::kHeight;
}

int PointerHeight() { return static_cast<int>(kArrow.size()); }

ShownPicture ShownPicture::Now(const Machine& machine, MouseStatus pointer, int visibility) {
  // Each screen has its own generation, so the mode is stored beside it: equal numbers from
  // different screens still count as a difference. Modes other than the 256-colour one use the
  // 16-colour screen's.
  const bool wide = machine.Mode() == VideoMode::Graphics360x480x256;
  return {wide ? machine.Screen256().Generation() : machine.Screen16().Generation(), machine.Mode(), pointer.x,
          pointer.y, visibility};
}

// `out` must already hold the whole picture, since pixels are written by index and it is never
// resized. Both row bounds are inclusive.
uint32_t ComposePicture(const Machine& machine, MouseStatus pointer, int visibility, int rowFrom, int rowTo,
                        PixelOrder order, std::vector<uint32_t>& out) {
  const uint32_t black = 0xFF000000u;  // the same in both orders
  if (machine.Mode() == VideoMode::Graphics360x480x256) {
    const Vga256& s = machine.Screen256();
    std::array<uint32_t, 256> lut{};
    for (int i = 0; i < 256; ++i) lut[static_cast<size_t>(i)] = Word(s.Palette(i), order);
    const auto from = static_cast<size_t>(rowFrom * Vga256::kWidth),
               to = static_cast<size_t>((rowTo + 1) * Vga256::kWidth);
    for (size_t i = from; i < to; ++i) out[i] = lut[s.Pixels()[i]];
    return lut[s.Border()];
  }
  // At 640 pixels a row, rows 2 to 3 are words 1280 up to, but not including, 2560.
  const auto from = static_cast<size_t>(rowFrom * Vga16::kWidth), to = static_cast<size_t>((rowTo + 1) * Vga16::kWidth);
  if (machine.Mode() != VideoMode::Graphics640x480x16) {
    std::fill(out.begin() + static_cast<std::ptrdiff_t>(from), out.begin() + static_cast<std::ptrdiff_t>(to), black);
    return black;
  }
  const Vga16& s = machine.Screen16();
  std::array<uint32_t, 16> lut{};
  for (int i = 0; i < 16; ++i) lut[static_cast<size_t>(i)] = Word(s.Palette(i), order);
  for (size_t i = from; i < to; ++i) out[i] = lut[s.Pixels()[i]];
  if (visibility == 0) {
    for (size_t r = 0; r < kArrow.size(); ++r) {
      for (int c = 0; kArrow[r][c]; ++c) {
        const int x = pointer.x + c, y = pointer.y + static_cast<int>(r);
        // Clips the arrow to the right edge and to the rows being composed, so other rows stay
        // untouched. With the tip at x 639 only its first column is drawn.
        if (kArrow[r][c] == ' ' || x >= Vga16::kWidth || y < rowFrom || y > rowTo) continue;
        out[static_cast<size_t>(y * Vga16::kWidth + x)] = kArrow[r][c] == 'X' ? black : 0xFFFFFFFFu;
      }
    }
  }
  return black;
}

}  // namespace platform
