#include "platform/mouse_driver.h"

#include <algorithm>

namespace platform {

MouseStatus MouseDriver::Read() {
  statusRead_ = true;
  return {x_, y_, buttons_};
}

MouseButtonInfo MouseDriver::Take(std::array<Counter, 3>& counters, std::size_t button) {
  Counter& c = counters[button];
  const MouseButtonInfo info{c.count, c.x, c.y, buttons_};
  c.count = 0;
  statusRead_ = true;
  return info;
}

MouseButtonInfo MouseDriver::PressInfo(int button) {
  if (button < 0 || button > 2) return {0, 0, 0, buttons_};
  const auto b = static_cast<std::size_t>(button);
  const MouseButtonInfo info = Take(presses_, b);
  if (pressUnseen_[b]) {
    pressUnseen_[b] = false;
    if (!waiting_.empty() && waiting_.front().button == b) {
      // This completes a click for this pass; what the other buttons did
      // after it waits for the next one.
      othersWait_ = true;
      completedButton_ = b;
    }
    ApplyWaiting();
  }
  return info;
}

MouseButtonInfo MouseDriver::ReleaseInfo(int button) {
  if (button < 0 || button > 2) return {0, 0, 0, buttons_};
  const auto b = static_cast<std::size_t>(button);
  if (pressUnseen_[b]) {
    pressUnseen_[b] = false;
    ApplyWaiting();
  }
  return Take(releases_, b);
}

bool MouseDriver::PassEnded() {
  if (statusRead_) pressUnseen_.fill(false);
  othersWait_ = false;
  const std::size_t before = waiting_.size();
  ApplyWaiting();
  return waiting_.size() != before;
}

void MouseDriver::MoveTo(int x, int y) {
  x_ = static_cast<int16_t>(std::clamp(x, 0, kMaxX));
  y_ = static_cast<int16_t>(std::clamp(y, 0, kMaxY));
}

void MouseDriver::SetButton(int button, bool down) {
  if (button < 0 || button > 2) return;
  const auto b = static_cast<std::size_t>(button);
  const auto bit = static_cast<int16_t>(1 << button);
  if (((buttonsAfterWaiting_ & bit) != 0) == down) return;
  buttonsAfterWaiting_ = static_cast<int16_t>(down ? (buttonsAfterWaiting_ | bit) : (buttonsAfterWaiting_ & ~bit));
  waiting_.push_back({b, down, x_, y_});
  // A program that stopped asking must not make the list grow for ever.
  if (waiting_.size() > kMaxWaiting) {
    Apply(waiting_.front());
    waiting_.pop_front();
  }
  ApplyWaiting();
}

bool MouseDriver::LaterChangeOf(std::size_t button) const {
  return std::any_of(waiting_.begin() + 1, waiting_.end(), [button](const Change& c) { return c.button == button; });
}

void MouseDriver::ApplyWaiting() {
  while (!waiting_.empty()) {
    const Change c = waiting_.front();
    if (othersWait_ && c.button != completedButton_) return;
    if (!c.down && pressUnseen_[c.button] && !LaterChangeOf(c.button)) return;
    waiting_.pop_front();
    Apply(c);
  }
}

void MouseDriver::Apply(const Change& c) {
  const auto bit = static_cast<int16_t>(1 << c.button);
  buttons_ = static_cast<int16_t>(c.down ? (buttons_ | bit) : (buttons_ & ~bit));
  Counter& counter = c.down ? presses_[c.button] : releases_[c.button];
  if (counter.count < INT16_MAX) ++counter.count;
  counter.x = c.x;
  counter.y = c.y;
  if (c.down) pressUnseen_[c.button] = true;
  statusRead_ = false;
}

}  // namespace platform
