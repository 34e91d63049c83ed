#pragma once
// The mouse driver (visibility counter, position, buttons, the press and
// release counts per button) and the input timeline that feeds it.
//
// The backends hand the user's input to the timeline in the order it
// happened. The program takes it one step at each end of a pass of its
// loop: the moves up to the next button change or key, and that change.
// So a pass sees at most one press or release, and every status it reads
// is a state the buttons were really in; a click shorter than a pass is a
// pass with the button down, then one with it up. A loop that waits for the
// clock between its passes (a dialog) ends many passes while it waits and
// so sees what the wait collected: the counts, the position of the last
// press or release, and the buttons as they are now. A machine too slow to
// take the wait's input before the tick takes the moves and button changes
// still waiting at once then (StepMouse), so it does not split a tap that
// came at one moment over two ticks.
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

#include "platform/keyboard.h"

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
  MouseStatus Read() const { return {x_, y_, buttons_}; }
  // The press query for one button: resets that button's press count.
  MouseButtonInfo PressInfo(int button);
  // The release query for one button: resets that button's release count.
  MouseButtonInfo ReleaseInfo(int button);

  // The pointer moves (clamped to the screen).
  void MoveTo(int x, int y);
  // A button goes down or up at the current position; a button already in
  // that state changes nothing.
  void SetButton(int button, bool down);
  // The position and buttons, for the backend's drawing of the pointer.
  MouseStatus Peek() const { return {x_, y_, buttons_}; }

 private:
  struct Counter {
    int16_t count = 0, x = 0, y = 0;
  };
  MouseButtonInfo Take(std::array<Counter, 3>& counters, int button);

  int visibility_ = -1;  // the driver starts with the pointer hidden
  int16_t x_ = 0, y_ = 0, buttons_ = 0;
  std::array<Counter, 3> presses_{}, releases_{};
};

// The user's input waiting for the program, in the order it happened.
class InputTimeline {
 public:
  InputTimeline(MouseDriver& mouse, KeyboardBuffer& keyboard) : mouse_(mouse), keyboard_(keyboard) {}

  // The backend's side. A change to the state a button will be in anyway
  // is dropped; consecutive moves are kept as the last one.
  // `at`: the machine's elapsed microseconds when it came in.
  void Move(int x, int y, int64_t at = 0);
  void Button(int button, bool down, int64_t at = 0);
  void Key(std::string key, int64_t at = 0);
  // The program's side: a click of `button` from the keyboard. The button
  // goes down now and comes up at the next step, ahead of anything else
  // waiting, so the pass that took the key sees the press and the next
  // pass the release, as for a quick click of the mouse. Refused (false)
  // while that button is down: the mouse has it then. The mouse's changes
  // still waiting stay as they are: the button is up when they begin, as
  // it was when they came.
  bool Click(int button, int64_t at = 0);

  // Something is waiting.
  bool Waiting() const { return !events_.empty(); }
  // How many of the waiting events are keys.
  std::size_t KeysWaiting() const { return keys_; }
  // A move is waiting: the pointer will go where it says.
  bool MoveWaiting() const;
  // Hands the next step to the driver and the keyboard buffer: the moves
  // up to the next button change or key, and that change.
  void Step();
  // Hands the waiting moves and button changes that came in before
  // `before` to the driver, up to the next key.
  void StepMouse(int64_t before);

 private:
  struct Event {
    enum Kind { kMove, kButton, kKey } kind;
    int x = 0, y = 0;  // kMove
    int button = 0;    // kButton
    bool down = false;
    std::string key;  // kKey
    int64_t at = 0;   // when it came in
  };
  // A program that stops taking its input must not make the wait grow for
  // ever: beyond this many events the oldest go through at once.
  static constexpr std::size_t kMaxWaiting = 1024;

  void Add(Event e);
  void Apply(const Event& e);

  MouseDriver& mouse_;
  KeyboardBuffer& keyboard_;
  std::deque<Event> events_;
  int buttonsAhead_ = 0;  // the buttons once everything waiting is applied
  std::size_t keys_ = 0;  // keys among the events
};

}  // namespace platform
