#include "game/window/counters.h"

#include <cstdlib>

#include "game/display/colours.h"

namespace veska {

std::string CounterText(int value) {
  // Three characters always: values outside 0..999 (more flags than mines)
  // show their last three digits.
  value = std::abs(value) % 1000;
  std::string text = std::to_string(value);
  return std::string(3 - text.size(), '0') + text;
}

void DrawCounter(Screen& screen, const Font& font, const Rect& box, int value) {
  const std::string text = CounterText(value);
  const Point at = layout::CounterText(box);
  DrawText(screen, font, text, kDarkRed, at.x, at.y);
  DrawText(screen, font, text, kRed, at.x + 1, at.y + 1);
}

}  // namespace veska
