// The clock's tick: the once-per-second event counts a second and shows it
// on the time counter, wherever the program is when it comes.
#include "game/display/colours.h"
#include "game/play/game.h"
#include "game/window/layout.h"

namespace veska {

void Game::TimerTick() {
  timer_.Count();
  input_.MouseHide();
  // The flood reveal may have the drawing offset set; the counter belongs
  // at its own place, so the offset is set aside while it is drawn.
  const int offset = screen_.DrawingOffset();
  screen_.SetDrawingOffset(0);
  // The drag outline is drawn by exclusive or: it is taken off while the
  // counter is drawn and put back after.
  if (loop_.dragging) PutOutline(loop_.outlineX, loop_.outlineY);
  const Rect box = layout::TimeCounter(geometry_.BoardTop(), geometry_.BoardRight());
  screen_.FillBox(box.x1, box.y1, box.x2, box.y2, kLightGrey);
  view_.DrawTimeCounter(timer_.ElapsedSeconds());
  if (loop_.dragging) PutOutline(loop_.outlineX, loop_.outlineY);
  screen_.SetDrawingOffset(offset);
  input_.MouseShow();
}

}  // namespace veska
