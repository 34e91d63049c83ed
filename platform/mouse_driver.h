#pragma once
// The mouse driver: visibility counter, position, buttons and the press and
// release counts per button, as the driver's show, hide, status, press and
// release queries report them.
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>

namespace platform {

// Button numbers of the press and release queries, and the bits of the
// status word.
enum MouseButton : int { kLeft = 0, kRight = 1, kMiddle = 2 };

struct MouseStatus {
  int16_t x = 0, y = 0;
  int16_t buttons = 0;  // bit 0 left, bit 1 right, bit 2 middle
};

// Result of the press or release query for one button.
struct MouseButtonInfo {
  int16_t count = 0;     // presses (releases) since the last query for this button
  int16_t x = 0, y = 0;  // position at the last one (0, 0 if there was none yet)
  int16_t buttons = 0;   // buttons down now
};

// Button changes reach the driver from the backend as they happen; the
// driver applies them to its state in order, holding some back for a
// moment so that the program, which polls, sees every click:
//
// - A release that comes before the program has seen its press waits.
//   The press is seen when the program asks for that button's presses (the
//   release is applied right after that answer, so the answer shows the
//   button down and the release query that follows reports the release),
//   or when a pass of the program's loop ends (PassEnded) after it read any
//   status that showed the button down. So a click shorter than one pass
//   is a press with the button down followed by its release, and a held-
//   back release never outlives the pass that saw its press: a button the
//   program never asks about (the middle one) is up again one pass later.
// - A second click of the same button before the program has asked goes
//   through at once: the press count is 2 and the position the second's.
// - Clicks of two different buttons in one pass act one after the other,
//   in the order they happened: when a press query completes a held-back
//   click, changes of the other buttons wait for the end of that pass.
//   Presses that are still held (two buttons down together) are not held
//   back: the status shows both, as on any driver.
class MouseDriver {
 public:
  static constexpr int kMaxX = 639;
  static constexpr int kMaxY = 479;

  // Show: raises the visibility counter, never above 0.
  void Show() {
    if (visibility_ < 0) ++visibility_;
  }
  // Hide: lowers the visibility counter.
  void Hide() { --visibility_; }
  // 0 shown, below 0 hidden.
  int Visibility() const { return visibility_; }

  // The status query: position and the buttons down now.
  MouseStatus Read();
  // The press query for one button: resets that button's press count.
  MouseButtonInfo PressInfo(int button);
  // The release query for one button: resets that button's release count.
  MouseButtonInfo ReleaseInfo(int button);
  // The end of one pass of the program's polling loop. True when it
  // applied a change that was held back.
  bool PassEnded();

  // Backend side: the pointer moved (clamped to the screen).
  void MoveTo(int x, int y);
  // Backend side: a button went down or up at the current position. A
  // button already in that state changes nothing.
  void SetButton(int button, bool down);
  // Backend side: the position and buttons as the program would see them,
  // without counting as a query.
  MouseStatus Peek() const { return {x_, y_, buttons_}; }

 private:
  struct Change {
    std::size_t button;
    bool down;
    int16_t x, y;
  };
  struct Counter {
    int16_t count = 0, x = 0, y = 0;
  };
  static constexpr std::size_t kMaxWaiting = 64;

  void Apply(const Change& c);
  void ApplyWaiting();
  bool LaterChangeOf(std::size_t button) const;
  MouseButtonInfo Take(std::array<Counter, 3>& counters, std::size_t button);

  int visibility_ = -1;  // the driver starts with the pointer hidden
  int16_t x_ = 0, y_ = 0, buttons_ = 0;
  int16_t buttonsAfterWaiting_ = 0;  // the buttons once every waiting change is applied
  std::array<Counter, 3> presses_{}, releases_{};
  std::deque<Change> waiting_;
  std::array<bool, 3> pressUnseen_{};  // pressed, and the program has not seen it yet
  bool statusRead_ = false;            // the program read the status since the last change
  bool othersWait_ = false;            // a click completed in this pass: other buttons wait for its end
  std::size_t completedButton_ = 0;
};

}  // namespace platform
