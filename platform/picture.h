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

}  // namespace platform
