#pragma once
// The mouse driver: visibility counter, position, buttons and the press and
// release counts per button, as the driver's functions 1, 2, 3, 5 and 6
// report them.
#include <array>
#include <cstddef>
#include <cstdint>

namespace platform {

// Button numbers of functions 5 and 6, and the bits of the status word.
enum MouseButton : int { kLeft = 0, kRight = 1, kMiddle = 2 };

struct MouseStatus {
  int16_t x = 0, y = 0;
  int16_t buttons = 0;  // bit 0 left, bit 1 right, bit 2 middle
};

// Result of functions 5 and 6 for one button.
struct MouseButtonInfo {
  int16_t count = 0;  // presses (releases) since the last query for this button
  int16_t x = 0, y = 0;  // position at the last one (0, 0 if there was none yet)
  int16_t buttons = 0;  // buttons down now
};

class MouseDriver {
 public:
  static constexpr int kMaxX = 639;
  static constexpr int kMaxY = 479;

  // Function 1: raises the visibility counter, never above 0.
  void Show() {
    if (visibility_ < 0) ++visibility_;
  }
  // Function 2: lowers the visibility counter.
  void Hide() { --visibility_; }
  // 0 shown, below 0 hidden.
  int Visibility() const { return visibility_; }

  // Function 3: position and the buttons down now.
  MouseStatus Read() const { return {x_, y_, buttons_}; }
  // Function 5 for one button: resets that button's press count.
  MouseButtonInfo PressInfo(int button);
  // Function 6 for one button: resets that button's release count.
  MouseButtonInfo ReleaseInfo(int button);

  // Backend side: the pointer moved (clamped to the screen).
  void MoveTo(int x, int y);
  // Backend side: a button went down or up at the current position. A
  // button already in that state changes nothing.
  //
  // A release that arrives before the program has asked about its press
  // (function 5 or 6 for that button) is held back until just after that
  // question. A click shorter than one pass of the program's loop is then
  // seen as a press with the button down, followed by its release, as on a
  // machine that polls faster than a hand can click; without it such a
  // click would report its press with no button down and be lost.
  void SetButton(int button, bool down);

 private:
  struct Counter {
    int16_t count = 0, x = 0, y = 0;
  };
  void Change(std::size_t button, bool down);
  void DeliverHeldRelease(std::size_t button);

  int visibility_ = -1;  // the driver starts with the pointer hidden
  std::array<bool, 3> pressUnasked_{}, releaseHeld_{};
  std::array<int16_t, 3> releaseX_{}, releaseY_{};  // where a held release happened
  int16_t x_ = 0, y_ = 0, buttons_ = 0;
  std::array<Counter, 3> presses_{}, releases_{};
};

}  // namespace platform
