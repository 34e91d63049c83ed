#include "game/input/input.h"

namespace veska {

void Input::MouseRead() {
  const platform::MouseStatus s = machine_.MouseRead();
  mouseX = s.x;
  mouseY = s.y;
  mouseButtons = s.buttons;
}

namespace {
bool Take(const platform::MouseButtonInfo& info, Input& in) {
  if (info.count <= 0) return false;
  in.mouseX = info.x;
  in.mouseY = info.y;
  in.mouseButtons = info.buttons;
  return true;
}
}  // namespace

bool Input::TakePress(int button) { return Take(machine_.MousePressInfo(button), *this); }

bool Input::TakeRelease(int button) { return Take(machine_.MouseReleaseInfo(button), *this); }

const std::string& Input::ReadKey() {
  key = machine_.ReadKey();
  return key;
}

}  // namespace veska
