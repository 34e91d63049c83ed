#pragma once
// The two counters, mines left and seconds: three red digits on a dark red
// shadow one pixel up and left, in the places layout.h gives.
#include <string>

#include "game/display/font.h"
#include "game/display/screen.h"
#include "game/window/layout.h"

namespace veska {

// Decimal digits padded with "0" to three characters.
std::string CounterText(int value);

// Draws `value` in the counter `box` (its light grey is left as it is).
void DrawCounter(Screen& screen, const Font& font, const Rect& box, int value);

}  // namespace veska
