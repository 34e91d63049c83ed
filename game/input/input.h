#pragma once
// The game's mouse and keyboard operations and the state they leave.
#include <cstdint>
#include <string>

#include "platform/machine.h"

namespace veska {

class Input {
 public:
  explicit Input(platform::Machine& machine) : machine_(machine) {}

  // Show and hide: the driver's visibility counter.
  void MouseShow() { machine_.MouseShow(); }
  void MouseHide() { machine_.MouseHide(); }
  // The driver's status query: position and buttons into the mouse state.
  void MouseRead();
  // The driver's press query for a button: takes the presses since the
  // last query. True when there was one; the mouse state then holds the
  // last press's position and the buttons down now. Otherwise the state is
  // left alone.
  bool TakePress(int button);
  // The release query, the same for releases.
  bool TakeRelease(int button);
  // The buttons down: the left one alone, the right one alone.
  bool LeftAlone() const { return mouseButtons == 1; }
  bool RightAlone() const { return mouseButtons == 2; }
  // Keys that play (game/play/keys_that_play.cpp): the pointer and the
  // buttons as the driver has them now, left out of the mouse state; the
  // driver's set-position call; a click from the keyboard (false when the
  // mouse holds that button).
  platform::MouseStatus DriverNow() { return machine_.MouseRead(); }
  void MovePointer(int x, int y) { machine_.MouseMoveTo(x, y); }
  bool ClickByKey(int button) { return machine_.MouseClick(button); }
  // The next key without waiting: "" , one byte, or 0 and a scan code.
  const std::string& ReadKey();
  // Counts the input taken so far: a key read, a press or release taken, a
  // status read that found the pointer or the buttons changed. A loop whose
  // pass left it as it was took no input.
  uint64_t Taken() const { return taken_; }

  int mouseX = 0, mouseY = 0;
  int mouseButtons = 0;  // bit 0 left, bit 1 right, bit 2 middle
  std::string key;

 private:
  platform::Machine& machine_;
  uint64_t taken_ = 0;
};

}  // namespace veska
