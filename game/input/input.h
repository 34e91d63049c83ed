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
  // Function 3: position and buttons into the mouse state.
  void MouseRead();
  // Function 5 for a button: true when it went down since the last query,
  // and then the mouse state holds the last press's position and the
  // buttons down now; otherwise the state is left alone.
  bool MousePressCount(int button);
  // Function 6, the same for releases.
  bool MouseReleaseCount(int button);
  // The next key without waiting: "" , one byte, or 0 and a scan code.
  const std::string& ReadKey();

  int16_t mouseX = 0, mouseY = 0, mouseButtons = 0;
  std::string key;

 private:
  platform::Machine& machine_;
};

}  // namespace veska
