#pragma once
// The picture a backend shows, composed the same way by every backend:
// video memory through the palette, and in the 16-colour mode the pointer
// over it (a classic arrow, white with a black edge, its tip the hot spot)
// while the mouse driver shows it.
#include <cstdint>
#include <vector>

#include "platform/machine.h"

namespace platform {

// How a pixel's colour is held in a 32-bit word: 0xAARRGGBB (an SDL
// surface), or 0xAABBGGRR, which is R, G, B, A in memory (a canvas).
enum class PixelOrder { kArgb, kAbgr };

// The picture's size in the current mode (640x480 for text and 16 colours).
void PictureSize(VideoMode mode, int& width, int& height);

// Composes rows rowFrom to rowTo of the picture into `out` (width x height
// words, the other rows left alone) with the pointer at `pointer` and the
// driver's visibility `visibility` (shown at 0). Returns the border colour.
uint32_t ComposePicture(const Machine& machine, MouseStatus pointer, int visibility, int rowFrom, int rowTo,
                        PixelOrder order, std::vector<uint32_t>& out);

// How many rows the pointer covers from its hot spot down.
int PointerHeight();

// What a backend's last present showed: the video memory's generation in
// its mode, and the pointer's place and visibility (shown at 0). A present
// compares it with what would be shown now to know what changed.
struct ShownPicture {
  uint64_t generation = ~0ull;
  VideoMode mode = VideoMode::Text80x25;
  int x = -1, y = -1, visibility = 1;

  // What `machine` would show now with the pointer at `pointer`.
  static ShownPicture Now(const Machine& machine, MouseStatus pointer, int visibility);
  // The screen's memory, its mode or the pointer's visibility differ.
  bool PictureDiffers(const ShownPicture& now) const {
    return generation != now.generation || mode != now.mode || visibility != now.visibility;
  }
  // The pointer moved, or was shown or hidden.
  bool PointerDiffers(const ShownPicture& now) const {
    return visibility != now.visibility || x != now.x || y != now.y;
  }
  bool Differs(const ShownPicture& now) const { return PictureDiffers(now) || x != now.x || y != now.y; }
  // The next present shows the picture whatever changed (a new mode, a
  // window shown again).
  void Forget() { generation = ~0ull; }
};

}  // namespace platform
