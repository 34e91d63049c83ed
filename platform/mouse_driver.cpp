#include "platform/mouse_driver.h"

#include <algorithm>

namespace platform {

namespace {
MouseButtonInfo Take(std::array<int16_t, 3>::size_type button, auto& counters, int16_t buttons) {
  auto& c = counters[button];
  MouseButtonInfo info{c.count, c.x, c.y, buttons};
  c.count = 0;
  return info;
}
}  // namespace

MouseButtonInfo MouseDriver::PressInfo(int button) {
  if (button < 0 || button > 2) return {0, 0, 0, buttons_};
  return Take(static_cast<size_t>(button), presses_, buttons_);
}

MouseButtonInfo MouseDriver::ReleaseInfo(int button) {
  if (button < 0 || button > 2) return {0, 0, 0, buttons_};
  return Take(static_cast<size_t>(button), releases_, buttons_);
}

void MouseDriver::MoveTo(int x, int y) {
  x_ = static_cast<int16_t>(std::clamp(x, 0, kMaxX));
  y_ = static_cast<int16_t>(std::clamp(y, 0, kMaxY));
}

void MouseDriver::SetButton(int button, bool down) {
  if (button < 0 || button > 2) return;
  const int16_t bit = static_cast<int16_t>(1 << button);
  if (((buttons_ & bit) != 0) == down) return;
  buttons_ = static_cast<int16_t>(down ? (buttons_ | bit) : (buttons_ & ~bit));
  Counter& c = down ? presses_[static_cast<size_t>(button)] : releases_[static_cast<size_t>(button)];
  if (c.count < INT16_MAX) ++c.count;
  c.x = x_;
  c.y = y_;
}

}  // namespace platform
