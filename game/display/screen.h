#pragma once
// The game's drawing operations on the 640x480 16-colour screen.
#include <cstdint>
#include <vector>

#include "platform/machine.h"

namespace veska {

// A saved rectangle of pixels.
struct Image {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;  // row by row
};

// A named buffer of one or more slots.
using ImageBuffer = std::vector<Image>;

enum class PutMode { Copy, Xor };

constexpr uint16_t kSolid = 0xFFFF;
constexpr uint16_t kDotted = 0x5555;

class Screen {
 public:
  explicit Screen(platform::Machine& machine) : machine_(machine) {}

  // 640x480 with 16 colours, cleared to colour 0.
  void EnterGraphicsMode();
  // The 640x200 two-colour mode, then the empty 80x25 text screen.
  void LeaveGraphicsMode();

  void SetPaletteEntry(int index, int red, int green, int blue);
  // Entries 0..15 in turn from 48 numbers, red, green, blue each.
  void LoadPalette(const int (&values)[48]);

  // A line with a 16-bit dash pattern, restarted at every call: the first
  // pixel, at the end with the smaller x (at (x1, y1) when both x are equal),
  // takes bit 15. A 0 bit leaves the pixel alone.
  void DrawLine(int x1, int y1, int x2, int y2, int colour, uint16_t style);
  // Four lines: the edge at y2, at y1, at x2, at x1; the pattern runs on
  // across them.
  void DrawBox(int x1, int y1, int x2, int y2, int colour, uint16_t style);
  void FillBox(int x1, int y1, int x2, int y2, int colour);
  void SetPixel(int x, int y, int colour);
  int ReadPixel(int x, int y) const;
  // Paints every pixel reachable from (x, y) by left/right/up/down steps
  // without crossing the border colour. Nothing when (x, y) has it.
  void FloodFill(int x, int y, int paint, int border);
  // The outline of a circle; closed for a 4-neighbour fill from its centre.
  void DrawCircle(int x, int y, int radius, int colour);
  // Saves the rectangle (both corners included) into buffer[slot].
  void SaveRect(int x1, int y1, int x2, int y2, ImageBuffer& buffer, size_t slot);
  void PutImage(int x, int y, const ImageBuffer& buffer, size_t slot, PutMode mode);
  // 0 or 600: added to x by the line, box, fill, pixel, save and put
  // operations.
  void SetDrawingOffset(int offset) { drawingOffset_ = offset; }
  int DrawingOffset() const { return drawingOffset_; }

 private:
  void LineWithPattern(int x1, int y1, int x2, int y2, int colour, uint16_t style, int& bit);
  void Plot(int x, int y, int colour);  // screen coordinates, skipped off screen

  platform::Machine& machine_;
  int drawingOffset_ = 0;
};

}  // namespace veska
