// The two counters, mines left and seconds: three red digits on a dark
// red shadow one pixel up and left (CounterText: always three digits), in
// the places layout.h gives; and the clock's tick that moves the second.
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
  DrawTimeCounter();
  if (loop_.dragging) PutOutline(loop_.outlineX, loop_.outlineY);
  screen_.SetDrawingOffset(offset);
  input_.MouseShow();
}

void Game::DrawCounter(const Rect& box, int value) {
  const std::string text = CounterText(value);
  const Point at = layout::CounterText(box);
  Text(text, kDarkRed, at.x, at.y);
  Text(text, kRed, at.x + 1, at.y + 1);
}

void Game::DrawMineCounter() {
  const Rect box = layout::MineCounter(geometry_.BoardLeft(), geometry_.BoardTop());
  screen_.FillBox(box.x1, box.y1, box.x2, box.y2, kLightGrey);
  DrawCounter(box, board_.MinesLeft());
}

void Game::DrawTimeCounter() {
  DrawCounter(layout::TimeCounter(geometry_.BoardTop(), geometry_.BoardRight()), timer_.ElapsedSeconds());
}

}  // namespace veska
