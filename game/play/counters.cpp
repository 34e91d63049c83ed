// The two counters, mines left and seconds, and the clock's tick that
// moves the second one.
#include "game/display/colours.h"
#include "game/play/game.h"
#include "game/window/layout.h"

namespace veska {

void Game::TimerTick() {
  timer_.Count();
  input.MouseHide();
  // The flood reveal may have the drawing offset set; the counter belongs
  // at its own place, so the offset is set aside while it is drawn.
  const int offset = screen.DrawingOffset();
  screen.SetDrawingOffset(0);
  // The drag outline is drawn by exclusive or: it is taken off while the
  // counter is drawn and put back after.
  if (dragging) PutOutline(outlineX, outlineY);
  const Rect box = layout::TimeCounter(geometry_.BoardTop(), geometry_.BoardRight());
  screen.FillBox(box.x1, box.y1, box.x2, box.y2, kLightGrey);
  DrawTimeCounter();
  if (dragging) PutOutline(outlineX, outlineY);
  screen.SetDrawingOffset(offset);
  input.MouseShow();
}

void Game::DrawCounter(const Rect& box, int value) {
  const std::string text = CounterText(value);
  const Point at = layout::CounterText(box);
  Text(text, kDarkRed, at.x, at.y);
  Text(text, kRed, at.x + 1, at.y + 1);
}

void Game::DrawMineCounter() {
  const Rect box = layout::MineCounter(geometry_.BoardLeft(), geometry_.BoardTop());
  screen.FillBox(box.x1, box.y1, box.x2, box.y2, kLightGrey);
  DrawCounter(box, board_.MinesLeft());
}

void Game::DrawTimeCounter() {
  DrawCounter(layout::TimeCounter(geometry_.BoardTop(), geometry_.BoardRight()), timer_.ElapsedSeconds());
}

}  // namespace veska
