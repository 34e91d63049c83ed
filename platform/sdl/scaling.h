#pragma once
// How the window shows the screen's picture, as plain arithmetic on pixels:
// where the picture lies in a window of a given size, which screen pixels
// each window column and row shows and by how much, and the painting of
// window pixels from them. Knows nothing of the windowing library, so that
// it is tested on its own.
#include <cstdint>
#include <functional>
#include <vector>

namespace platform {

// A rectangle of window pixels at x, y, w x h.
struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
};

// Where the picture goes in a window of w x h, centred: as large as fits at
// 4:3 (360x480 is stretched to 4:3), or with `wholePixels` 640x480 by the
// largest whole-number scale that fits. A window smaller than 640x480 (a
// small screen, or a window manager that ignores the minimum size) shows
// it scaled down to fit. Always inside the window; empty when the window
// has no area.
Rect Placement(bool wide, bool wholePixels, int w, int h);

// The window's first size on a desktop whose work area (the screen less
// its panels) is workW x workH, at 4:3 within about 85 % of it: 640x480 at
// the largest whole scale of 2 or more that fits, else the largest size
// that fits; never below 640x480.
Rect FirstWindowSize(int workW, int workH);

// The first window pixel, of a picture n pixels wide shown `out` wide, that
// shows anything of picture pixel i (Edge(n) = out).
int Edge(int i, int n, int out);
// The window pixel under which picture pixel i begins.
int FirstTouching(int i, int n, int out);

// What window pixel k of a picture n pixels wide shown `out` wide shows:
// picture pixel `from`, mixed with `from` + 1 by `next`/256. Enlarged, the
// picture is as if scaled up by the next whole number and smoothed down to
// fit: a window pixel shows each picture pixel it covers by the share it
// covers, so every picture pixel is equally wide and the edges stay sharp
// (only a pixel on an edge mixes two). Scaled down, or `nearest`, each
// window pixel shows the picture pixel under its left edge.
struct Tap {
  int from = 0;
  int next = 0;
};
std::vector<Tap> Taps(int n, int out, bool nearest);

// Colour `a` mixed with `b` by next/256 (0xAARRGGBB, opaque).
uint32_t Mix(uint32_t a, uint32_t b, int next);

// The screen column each window column shows, when none mixes two (whole
// scales, or whole pixels); otherwise nothing.
std::vector<int> SharpColumns(const std::vector<Tap>& columns);

// A rectangle of pixels, from x0, y0 to x1, y1 (corners included, or
// excluded at x1, y1 where a caller says so).
struct Box {
  int x0, y0, x1, y1;
};

// The smallest box of screen pixels in rows rowFrom..rowTo where the next
// picture differs from the shown one; y1 is -1 when no pixel differs.
Box ChangedBox(const std::vector<uint32_t>& frame, const std::vector<uint32_t>& next, int sw, int sh, int rowFrom,
               int rowTo);

// The rows of the screen a present brings: all of it is sw x sh, and rows
// rowFrom..rowTo were composed since the last present.
struct Screen {
  int sw, sh, rowFrom, rowTo;
};

// Makes the next picture the shown one and returns the screen rectangle
// that changed (y1 < 0 when nothing did). A whole new picture shown in full
// is swapped in, and the memory of the last becomes where the next is
// composed; otherwise only the rows composed since the last present can
// differ (a stale `next` is composed whole).
Box TakeNextPicture(std::vector<uint32_t>& frame, std::vector<uint32_t>& next, bool& nextStale, const Screen& s,
                    bool full);

// The shown picture and how it is stretched over the window: which screen
// pixels each window column and row mixes, and where the picture lies;
// `sharpColumns`, when no column mixes two, the screen column of each.
struct Scaling {
  const std::vector<uint32_t>& frame;
  int sw;
  const std::vector<Tap>& columns;
  const std::vector<Tap>& rows;
  const std::vector<int>& sharpColumns;
  Rect out;
};

// Window pixels in memory: `pitch` bytes a row, `bytesPerPixel` each.
// `direct`: 32-bit words in the picture's own order, written with `alpha`
// or'ed in; otherwise `map` gives a colour's pixel value.
struct PixelTarget {
  uint8_t* pixels;
  int pitch;
  int bytesPerPixel;
  bool direct;
  uint32_t alpha;
  std::function<uint32_t(uint32_t)> map;
};

// Writes the window pixels in `window` (x1, y1 excluded) from the shown
// picture, each one the mix of the screen pixels its column and row show.
void PaintScaled(const PixelTarget& target, const Scaling& s, const Box& window);

}  // namespace platform
