#pragma once
// The 256-colour graphics library: mode set, border, screen fill, filled
// box and text in the ROM 8x8 font, on the machine's 360x480 screen.
#include <cstdint>

#include "platform/machine.h"

namespace platform {

class Svga {
 public:
  static constexpr int kMode360x480 = 7;

  explicit Svga(Machine& machine) : machine_(machine) {}

  // Sets a mode by number. Mode 7 is 360x480 with 256 colours, the BIOS
  // default palette and every pixel 0. Returns -1 on success, 0 for a mode
  // the library does not offer (nothing changes then).
  int SetMode(int mode);
  // The overscan border colour.
  void SetBorder(uint8_t colour);
  // Every pixel of the page becomes the colour.
  void FillScreen(uint8_t colour);
  // Every pixel with left <= x <= right and top <= y <= bottom; parts off
  // the screen are skipped.
  void FillBox(int left, int top, int right, int bottom, uint8_t colour);
  // Draws up to `count` characters of `text` (stopping at a zero byte) in
  // 8x8 cells from (x, y): glyph pixels in `fg`, the rest of the cell in `bg`.
  void DrawText(const char* text, int count, int x, int y, uint8_t fg, uint8_t bg);

 private:
  Machine& machine_;
};

}  // namespace platform
