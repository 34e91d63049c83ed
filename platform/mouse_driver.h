#pragma once
// The mouse driver: visibility counter, position, buttons and the press and
// release counts per button, as the driver's functions 1, 2, 3, 5 and 6
// report them.
#include <array>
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
  void SetButton(int button, bool down);

 private:
  struct Counter {
    int16_t count = 0, x = 0, y = 0;
  };
  int visibility_ = -1;  // the driver starts with the pointer hidden
  int16_t x_ = 0, y_ = 0, buttons_ = 0;
  std::array<Counter, 3> presses_{}, releases_{};
};

}  // namespace platform
