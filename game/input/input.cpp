/*
 * Copies the mouse driver's answers and the next key into the public state, and adds to taken_
 * when a call brought something, which lets a loop recognise an idle pass.
 */
#include "game/input/input.h"

namespace veska {

void Input::MouseRead() {
  const platform::MouseStatus s = machine_.MouseRead();
  // Compared before the fields are overwritten, since afterwards the change could not be seen.
  if (s.x != mouseX || s.y != mouseY || s.buttons != mouseButtons) ++taken_;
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

bool Input::TakePress(int button) {
  const bool taken = Take(machine_.MousePressInfo(button), *this);
  taken_ += taken;
  return taken;
}

bool Input::TakeRelease(int button) {
  const bool taken = Take(machine_.MouseReleaseInfo(button), *this);
  taken_ += taken;
  return taken;
}

const std::string& Input::ReadKey() {
  key = machine_.ReadKey();
  taken_ += !key.empty();
  return key;
}

}  // namespace veska
