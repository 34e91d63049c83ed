/*
 * Draws on the 16-colour screen and keeps rectangles of it in memory. Lines and box edges share
 * one Bresenham routine that carries its dash position by reference. Lines, circles and single
 * pixels go out through Plot, while fills and image copies clip for themselves and write the
 * screen directly. Horizontal positions get drawingOffset_ on the way in, except a circle's, and
 * parts outside the screen are skipped.
 */
#include "game/display/screen.h"

#include <algorithm>
#include <cstdlib>

namespace veska {

using platform::Vga16;

namespace {
bool OnScreen(int x, int y) { return x >= 0 && x < Vga16::kWidth && y >= 0 && y < Vga16::kHeight; }
}  // namespace

void Screen::EnterGraphicsMode() { machine_.SetMode(platform::VideoMode::Graphics640x480x16); }

void Screen::LeaveGraphicsMode() {
  machine_.SetMode(platform::VideoMode::Graphics640x200);
  machine_.SetMode(platform::VideoMode::Text80x25);
}

void Screen::SetPaletteEntry(int index, int red, int green, int blue) {
  machine_.Screen16().SetPalette(index,
                                 {static_cast<uint8_t>(red), static_cast<uint8_t>(green), static_cast<uint8_t>(blue)});
}

void Screen::LoadPalette(const int (&values)[48]) {
  for (int i = 0; i < 16; ++i) SetPaletteEntry(i, values[3 * i], values[3 * i + 1], values[3 * i + 2]);
}

void Screen::Plot(int x, int y, int colour) {
  if (OnScreen(x, y)) machine_.Screen16().Set(x, y, static_cast<uint8_t>(colour));
}

void Screen::LineWithPattern(int x1, int y1, int x2, int y2, int colour, uint16_t style, int& bit) {
  // Drawing runs left to right so that the pattern starts at the smaller x; y swaps along to keep
  // the end points paired.
  if (x2 < x1) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  x1 += drawingOffset_;
  x2 += drawingOffset_;
  // Bresenham; exact for the horizontal, vertical and 45-degree lines.
  const int dx = x2 - x1, dy = std::abs(y2 - y1), sy = y2 >= y1 ? 1 : -1;
  int err = dx - dy;
  int x = x1, y = y1;
  while (true) {
    // The dash position moves on for clear bits and off-screen pixels too, so a line cut by the
    // screen edge keeps its pattern.
    if ((style >> (15 - bit)) & 1) Plot(x, y, colour);
    bit = (bit + 1) & 15;
    if (x == x2 && y == y2) break;
    // Both tests use the same e2, so one pass can step in x and y: from (0, 0) to (2, 2) err
    // starts at 0 and each step is diagonal.
    const int e2 = 2 * err;
    if (e2 > -dy) {
      err -= dy;
      ++x;
    }
    if (e2 < dx) {
      err += dx;
      y += sy;
    }
  }
}

void Screen::DrawLine(int x1, int y1, int x2, int y2, int colour, uint16_t style) {
  int bit = 0;
  LineWithPattern(x1, y1, x2, y2, colour, style, bit);
}

void Screen::DrawBox(int x1, int y1, int x2, int y2, int colour, uint16_t style) {
  // Each edge includes both its corners, so a corner uses two pattern bits. From (0, 0) to (3, 2)
  // the bottom edge takes 4 bits and the top one starts at bit 11.
  int bit = 0;
  LineWithPattern(x1, y2, x2, y2, colour, style, bit);
  LineWithPattern(x1, y1, x2, y1, colour, style, bit);
  LineWithPattern(x2, y1, x2, y2, colour, style, bit);
  LineWithPattern(x1, y1, x1, y2, colour, style, bit);
}

void Screen::FillBox(int x1, int y1, int x2, int y2, int colour) {
  const int left = std::max(std::min(x1, x2) + drawingOffset_, 0);
  const int right = std::min(std::max(x1, x2) + drawingOffset_, Vga16::kWidth - 1);
  const int top = std::max(std::min(y1, y2), 0);
  const int bottom = std::min(std::max(y1, y2), Vga16::kHeight - 1);
  if (left > right) return;
  Vga16& s = machine_.Screen16();
  for (int y = top; y <= bottom; ++y) s.FillRow(y, left, right, static_cast<uint8_t>(colour));
}

void Screen::SetPixel(int x, int y, int colour) { Plot(x + drawingOffset_, y, colour); }

int Screen::ReadPixel(int x, int y) const {
  x += drawingOffset_;
  return OnScreen(x, y) ? machine_.Screen16().Get(x, y) : 0;
}

void Screen::FloodFill(int x, int y, int paint, int border) {
  x += drawingOffset_;
  Vga16& s = machine_.Screen16();
  if (!OnScreen(x, y) || s.Get(x, y) == (border & 15)) return;
  // An explicit stack and a visited map: any area of the screen, no recursion.
  std::vector<bool> seen(static_cast<size_t>(Vga16::kWidth * Vga16::kHeight), false);
  std::vector<int> stack{y * Vga16::kWidth + x};
  // Pixels are marked when pushed, so each enters the stack at most once. Without the map, a paint
  // colour other than the border would look unvisited and be filled again without end.
  seen[static_cast<size_t>(stack.back())] = true;
  while (!stack.empty()) {
    const int p = stack.back();
    stack.pop_back();
    const int px = p % Vga16::kWidth, py = p / Vga16::kWidth;
    s.Set(px, py, static_cast<uint8_t>(paint));
    const int next[4][2] = {{px - 1, py}, {px + 1, py}, {px, py - 1}, {px, py + 1}};
    for (const auto& n : next) {
      if (!OnScreen(n[0], n[1])) continue;
      const int q = n[1] * Vga16::kWidth + n[0];
      if (seen[static_cast<size_t>(q)] || s.Get(n[0], n[1]) == (border & 15)) continue;
      seen[static_cast<size_t>(q)] = true;
      stack.push_back(q);
    }
  }
}

// The centre is in screen coordinates, without the drawing offset. For radius 3 err starts at -2
// and the first octant gives (3, 0), (3, 1), (2, 2); then y = 3 passes x = 1 and the loop ends.
void Screen::DrawCircle(int cx, int cy, int radius, int colour) {
  // Midpoint circle: each step moves one pixel up, and left when the error
  // says so, so neighbouring outline pixels touch at least diagonally. A
  // 4-neighbour fill cannot pass between two diagonal neighbours, so the
  // outline holds a fill from the centre.
  int x = radius, y = 0, err = 1 - radius;
  while (x >= y) {
    const int pts[8][2] = {{x, y}, {y, x}, {-y, x}, {-x, y}, {-x, -y}, {-y, -x}, {y, -x}, {x, -y}};
    for (const auto& p : pts) Plot(cx + p[0], cy + p[1], colour);
    ++y;
    if (err < 0) {
      err += 2 * y + 1;
    } else {
      --x;
      err += 2 * (y - x) + 1;
    }
  }
}

void Screen::SaveRect(int x1, int y1, int x2, int y2, ImageBuffer& buffer, size_t slot) {
  if (buffer.size() <= slot) buffer.resize(slot + 1);
  Image& img = buffer[slot];
  img.width = std::abs(x2 - x1) + 1;
  img.height = std::abs(y2 - y1) + 1;
  // Pixels off the screen keep this 0, so the image has its full size wherever the rectangle lies.
  img.pixels.assign(static_cast<size_t>(img.width * img.height), 0);
  const int left = std::min(x1, x2) + drawingOffset_, top = std::min(y1, y2);
  for (int y = 0; y < img.height; ++y) {
    for (int x = 0; x < img.width; ++x) {
      if (OnScreen(left + x, top + y)) {
        img.pixels[static_cast<size_t>(y * img.width + x)] = machine_.Screen16().Get(left + x, top + y);
      }
    }
  }
}

void Screen::PutImage(int x, int y, const ImageBuffer& buffer, size_t slot, PutMode mode) {
  if (slot >= buffer.size()) return;
  const Image& img = buffer[slot];
  Vga16& s = machine_.Screen16();
  x += drawingOffset_;
  for (int r = 0; r < img.height; ++r) {
    for (int c = 0; c < img.width; ++c) {
      if (!OnScreen(x + c, y + r)) continue;
      const uint8_t v = img.pixels[static_cast<size_t>(r * img.width + c)];
      // Putting the same image at the same place twice with Xor brings the old pixels back, if
      // nothing drew there in between.
      s.Set(x + c, y + r, mode == PutMode::Copy ? v : static_cast<uint8_t>(s.Get(x + c, y + r) ^ v));
    }
  }
}

}  // namespace veska
