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
  const auto b = static_cast<size_t>(button);
  const MouseButtonInfo info = Take(b, presses_, buttons_);
  pressUnasked_[b] = false;
  DeliverHeldRelease(b);
  return info;
}

MouseButtonInfo MouseDriver::ReleaseInfo(int button) {
  if (button < 0 || button > 2) return {0, 0, 0, buttons_};
  const auto b = static_cast<size_t>(button);
  pressUnasked_[b] = false;
  DeliverHeldRelease(b);
  return Take(b, releases_, buttons_);
}

void MouseDriver::DeliverHeldRelease(size_t button) {
  if (!releaseHeld_[button]) return;
  releaseHeld_[button] = false;
  Change(button, false);
}

void MouseDriver::MoveTo(int x, int y) {
  x_ = static_cast<int16_t>(std::clamp(x, 0, kMaxX));
  y_ = static_cast<int16_t>(std::clamp(y, 0, kMaxY));
}

void MouseDriver::SetButton(int button, bool down) {
  if (button < 0 || button > 2) return;
  const auto b = static_cast<size_t>(button);
  DeliverHeldRelease(b);
  const bool isDown = (buttons_ & (1 << button)) != 0;
  if (isDown == down) return;
  if (!down) {
    releaseX_[b] = x_;
    releaseY_[b] = y_;
    if (pressUnasked_[b]) {
      releaseHeld_[b] = true;
      return;
    }
  }
  Change(b, down);
}

void MouseDriver::Change(size_t button, bool down) {
  const auto bit = static_cast<int16_t>(1 << button);
  buttons_ = static_cast<int16_t>(down ? (buttons_ | bit) : (buttons_ & ~bit));
  Counter& c = down ? presses_[button] : releases_[button];
  if (c.count < INT16_MAX) ++c.count;
  c.x = down ? x_ : releaseX_[button];
  c.y = down ? y_ : releaseY_[button];
  if (down) pressUnasked_[button] = true;
}

}  // namespace platform
