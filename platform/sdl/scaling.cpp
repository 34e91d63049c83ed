/*
 * Fits a picture into a window and paints it there. Placement gives the rectangle, Taps turns each
 * axis of it into a list of source pixels and weights, and SharpColumns reduces the column list to
 * plain indices when nothing is mixed. TakeNextPicture brings the shown picture up to date, and
 * PaintScaled then reads that picture through the lists. No state is kept here: the pictures and
 * the stale flag belong to the caller.
 */
#include "platform/sdl/scaling.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace platform {

// A work area of 1920x1040 gives limits of 1632x884; the whole scale is only 1, so thirds =
// min(294, 408) = 294 and the window is 1176x882.
Rect FirstWindowSize(int workW, int workH) {
  const int64_t limitW = int64_t{std::max(workW, 0)} * 85 / 100, limitH = int64_t{std::max(workH, 0)} * 85 / 100;
  const int64_t scale = std::min(limitW / 640, limitH / 480);
  if (scale >= 2) return Rect{0, 0, static_cast<int>(640 * scale), static_cast<int>(480 * scale)};
  // A height of whole thirds, so that the width is exactly 4:3.
  const int64_t thirds = std::min(limitH / 3, limitW / 4);
  if (thirds < 160) return Rect{0, 0, 640, 480};
  return Rect{0, 0, static_cast<int>(thirds * 4), static_cast<int>(thirds * 3)};
}

Rect Placement(bool wide, bool wholePixels, int w, int h) {
  Rect r{};
  if (w <= 0 || h <= 0) return r;
  const int scale = std::min(w / 640, h / 480);
  if (!wide && wholePixels && scale >= 1) {
    r.w = 640 * scale;
    r.h = 480 * scale;
  } else {
    // The height is settled first, at no more than 3/4 of the width, so the width derived from it
    // cannot exceed w. A 1000x700 window gives 933x700 at x = 33.
    r.h = std::min(h, w * 3 / 4);
    r.w = r.h * 4 / 3;
  }
  r.x = (w - r.w) / 2;
  r.y = (h - r.h) / 2;
  return r;
}

// Rounds up where FirstTouching rounds down: with n = 4 and out = 6, pixel 1 begins at 1.5, so
// Edge gives 2 and FirstTouching 1.
int Edge(int i, int n, int out) { return static_cast<int>((static_cast<int64_t>(i) * out + n - 1) / n); }
int FirstTouching(int i, int n, int out) { return static_cast<int>(static_cast<int64_t>(i) * out / n); }

std::vector<Tap> Taps(int n, int out, bool nearest) {
  std::vector<Tap> taps(static_cast<size_t>(std::max(out, 0)));
  for (int k = 0; k < out; ++k) {
    const int64_t begin = static_cast<int64_t>(k) * n, end = begin + n;  // in 1/out of a picture pixel
    Tap& t = taps[static_cast<size_t>(k)];
    t.from = static_cast<int>(begin / out);
    const int64_t edge = (t.from + 1) * static_cast<int64_t>(out);
    // With n = 4 and out = 6, k = 1 covers 4 to 8 across the edge at 6, so next = 2 * 256 / 4 =
    // 128. The last window pixel ends exactly on its edge, so `from` + 1 never passes the picture.
    if (!nearest && out >= n && end > edge) t.next = static_cast<int>((end - edge) * 256 / n);
  }
  return taps;
}

uint32_t Mix(uint32_t a, uint32_t b, int next) {
  if (next == 0 || a == b) return a;
  uint32_t c = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const int x = static_cast<int>((a >> shift) & 0xFF), y = static_cast<int>((b >> shift) & 0xFF);
    // The weights add up to 256, so a channel cannot overflow into its neighbour: 200 and 100 with
    // next = 64 give 175.
    c |= static_cast<uint32_t>((x * (256 - next) + y * next) >> 8) << shift;
  }
  return c | 0xFF000000u;
}

std::vector<int> SharpColumns(const std::vector<Tap>& columns) {
  std::vector<int> from;
  if (std::any_of(columns.begin(), columns.end(), [](const Tap& t) { return t.next != 0; })) return from;
  from.reserve(columns.size());
  for (const Tap& t : columns) from.push_back(t.from);
  return from;
}

Box ChangedBox(const std::vector<uint32_t>& frame, const std::vector<uint32_t>& next, int sw, int sh, int rowFrom,
               int rowTo) {
  Box box{sw, sh, -1, -1};
  for (int y = rowFrom; y <= rowTo; ++y) {
    const uint32_t* a = &frame[static_cast<size_t>(y * sw)];
    const uint32_t* b = &next[static_cast<size_t>(y * sw)];
    if (std::equal(a, a + sw, b)) continue;
    // The rows are known to differ, so both scans stop inside the row without a bounds check.
    int l = 0, r = sw - 1;
    while (a[l] == b[l]) ++l;
    while (a[r] == b[r]) --r;
    box.x0 = std::min(box.x0, l);
    box.x1 = std::max(box.x1, r);
    box.y0 = std::min(box.y0, y);
    box.y1 = y;
  }
  return box;
}

Box TakeNextPicture(std::vector<uint32_t>& frame, std::vector<uint32_t>& next, bool& nextStale, const Screen& s,
                    bool full) {
  Box box{0, 0, s.sw - 1, s.sh - 1};
  const bool whole = s.rowFrom == 0 && s.rowTo == s.sh - 1;
  if (full && whole) {
    frame.swap(next);
    // After the swap `next` holds the picture shown before, so composing only some rows over it
    // would bring old pixels back.
    nextStale = true;
    return box;
  }
  if (!full) box = ChangedBox(frame, next, s.sw, s.sh, s.rowFrom, s.rowTo);
  if (whole) nextStale = false;
  if (box.y1 < 0) return box;
  for (int y = box.y0; y <= box.y1; ++y) {
    std::copy(&next[static_cast<size_t>(y * s.sw + box.x0)], &next[static_cast<size_t>(y * s.sw + box.x1)] + 1,
              &frame[static_cast<size_t>(y * s.sw + box.x0)]);
  }
  return box;
}

// `window` must lie inside s.out, since the row and column lists are indexed from its corner.
void PaintScaled(const PixelTarget& target, const Scaling& s, const Box& window) {
  const bool direct = target.direct;
  const size_t bpp = static_cast<size_t>(target.bytesPerPixel);
  const uint32_t alpha = target.alpha;
  const int dx0 = window.x0, dx1 = window.x1;
  Tap above{};
  for (int wy = window.y0; wy < window.y1; ++wy) {
    const Tap ty = s.rows[static_cast<size_t>(wy - s.out.y)];
    uint8_t* row = target.pixels + static_cast<ptrdiff_t>(wy) * target.pitch;
    if (wy > window.y0 && ty.from == above.from && ty.next == above.next) {
      // The same screen rows, mixed the same, as the window row above: a
      // copy of that row.
      std::memcpy(row + dx0 * bpp, row - target.pitch + dx0 * bpp, static_cast<size_t>(dx1 - dx0) * bpp);
      continue;
    }
    above = ty;
    const uint32_t* src = &s.frame[static_cast<size_t>(ty.from * s.sw)];
    if (direct && !ty.next && !s.sharpColumns.empty()) {
      // One screen row, no pixel mixed: a word from a screen pixel each.
      const int* from = s.sharpColumns.data() - s.out.x;
      for (int wx = dx0; wx < dx1; ++wx) {
        const uint32_t v = (src[from[wx]] & 0xFFFFFFu) | alpha;
        std::memcpy(row + wx * 4, &v, 4);
      }
      continue;
    }
    // The row below is addressed only when it is mixed in; on the last screen row it would lie
    // outside the picture.
    const uint32_t* below = ty.next ? src + s.sw : src;
    for (int wx = dx0; wx < dx1; ++wx) {
      const Tap tx = s.columns[static_cast<size_t>(wx - s.out.x)];
      uint32_t c = Mix(src[tx.from], src[tx.from + (tx.next ? 1 : 0)], tx.next);
      if (ty.next) c = Mix(c, Mix(below[tx.from], below[tx.from + (tx.next ? 1 : 0)], tx.next), ty.next);
      if (direct) {
        // 32-bit pixels in the picture's own order: one word each.
        const uint32_t v = (c & 0xFFFFFFu) | alpha;
        std::memcpy(row + wx * 4, &v, 4);
      } else {
        const uint32_t v = target.map(c);
        std::memcpy(row + wx * bpp, &v, bpp);
      }
    }
  }
}

}  // namespace platform
