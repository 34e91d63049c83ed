/*
 * Keeps the armed button's look in step with the pointer, redrawing on hover only when the look
 * changes.
 */
#include "game/dialogs/button_tracker.h"

namespace veska {

void ButtonTracker::Show(bool pressed, const Draw& draw) {
  shownPressed_ = pressed;
  // The pointer is hidden while the button beneath it is redrawn.
  input_.MouseHide();
  draw(pressed);
  input_.MouseShow();
}

void ButtonTracker::Hover(bool inside, const Draw& draw) {
  if (armed_ && inside != shownPressed_) Show(inside, draw);
}

void ButtonTracker::Press(const Draw& draw) {
  armed_ = true;
  Show(true, draw);
}

bool ButtonTracker::ReleaseStep(const std::function<bool(int, int)>& inside) {
  if (!input_.TakeRelease(platform::kLeft)) return false;
  // A completed click leaves the button armed until Disarm.
  if (inside(input_.mouseX, input_.mouseY) && armed_) return true;
  armed_ = false;
  return false;
}

}  // namespace veska
