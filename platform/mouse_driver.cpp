/*
 * Queued input reaches the driver and keyboard buffer through Apply; only Click presses its button
 * directly. Step, StepMouse and an overfull Add all take events from the front, so order is kept.
 * That order matters because SetButton stamps each change with the driver's current position,
 * which the queries later return through Take.
 */
#include "platform/mouse_driver.h"

#include <algorithm>

namespace platform {

MouseButtonInfo MouseDriver::Take(std::array<Counter, 3>& counters, int button) {
  if (button < 0 || button > 2) return {0, 0, 0, buttons_};
  Counter& c = counters[static_cast<std::size_t>(button)];
  const MouseButtonInfo info{c.count, c.x, c.y, buttons_};
  // Only the count is cleared. A second query straight after gives count 0 with the same position.
  c.count = 0;
  return info;
}

MouseButtonInfo MouseDriver::PressInfo(int button) { return Take(presses_, button); }

MouseButtonInfo MouseDriver::ReleaseInfo(int button) { return Take(releases_, button); }

void MouseDriver::MoveTo(int x, int y) {
  x_ = static_cast<int16_t>(std::clamp(x, 0, kMaxX));
  y_ = static_cast<int16_t>(std::clamp(y, 0, kMaxY));
}

void MouseDriver::SetButton(int button, bool down) {
  if (button < 0 || button > 2) return;
  const auto bit = static_cast<int16_t>(1 << button);
  // Button 2 has bit 4. A repeated state leaves here, so it isn't counted twice.
  if (((buttons_ & bit) != 0) == down) return;
  buttons_ = static_cast<int16_t>(down ? (buttons_ | bit) : (buttons_ & ~bit));
  Counter& counter = (down ? presses_ : releases_)[static_cast<std::size_t>(button)];
  // The count stops at 32767 instead of wrapping; the position below is still updated.
  if (counter.count < INT16_MAX) ++counter.count;
  counter.x = x_;
  counter.y = y_;
}

void InputTimeline::Move(int x, int y, int64_t at) {
  // Only the newest event can absorb a move. In move, press, move both moves stay, so the press
  // lands where it happened.
  if (!events_.empty() && events_.back().kind == Event::kMove) {
    events_.back().x = x;
    events_.back().y = y;
    events_.back().at = at;
    return;
  }
  Add({Event::kMove, x, y, 0, false, {}, at});
}

void InputTimeline::Button(int button, bool down, int64_t at) {
  if (button < 0 || button > 2) return;
  // Compares with the state after the queue, not the present one. With a left press waiting
  // buttonsAhead_ is 1: another press is dropped, a release is queued and makes it 0.
  const int buttons = events_.empty() ? mouse_.Read().buttons : buttonsAhead_;
  const int bit = 1 << button;
  if (((buttons & bit) != 0) == down) return;
  buttonsAhead_ = down ? (buttons | bit) : (buttons & ~bit);
  Add({Event::kButton, 0, 0, button, down, {}, at});
}

void InputTimeline::Key(std::string key, int64_t at) {
  if (!key.empty()) Add({Event::kKey, 0, 0, 0, false, std::move(key), at});
}

bool InputTimeline::Click(int button, int64_t at) {
  if (button < 0 || button > 2) return false;
  const int bit = 1 << button;
  if ((mouse_.Read().buttons & bit) != 0) return false;
  // Once everything waiting is applied the button is up again, as now.
  if (events_.empty()) buttonsAhead_ = mouse_.Read().buttons;
  mouse_.SetButton(button, true);
  // buttonsAhead_ needs no change for this release, as press and release together leave the bit
  // clear.
  events_.push_front({Event::kButton, 0, 0, button, false, {}, at});
  return true;
}

bool InputTimeline::MoveWaiting() const {
  return std::any_of(events_.begin(), events_.end(), [](const Event& e) { return e.kind == Event::kMove; });
}

void InputTimeline::Add(Event e) {
  if (e.kind == Event::kKey) ++keys_;
  events_.push_back(std::move(e));
  while (events_.size() > kMaxWaiting) {
    Apply(events_.front());
    events_.pop_front();
  }
}

void InputTimeline::Step() {
  while (!events_.empty()) {
    const Event e = std::move(events_.front());
    events_.pop_front();
    Apply(e);
    if (e.kind != Event::kMove) return;
  }
}

void InputTimeline::StepMouse(int64_t since) {
  // Stops at the first key or the first event at or after `since`, even if later ones would
  // qualify, to keep the order.
  while (!events_.empty() && events_.front().kind != Event::kKey && events_.front().at < since) {
    Apply(events_.front());
    events_.pop_front();
  }
}

void InputTimeline::Apply(const Event& e) {
  if (e.kind == Event::kKey) --keys_;
  switch (e.kind) {
    case Event::kMove: mouse_.MoveTo(e.x, e.y); break;
    case Event::kButton: mouse_.SetButton(e.button, e.down); break;
    case Event::kKey: keyboard_.Push(e.key); break;
  }
}

}  // namespace platform
