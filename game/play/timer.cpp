// The once-per-second clock and the two counters.
#include <cstdlib>

#include "game/display/colours.h"
#include "game/play/game.h"

namespace veska {

std::string CounterText(int value) {
  // Three characters always: values outside 0..999 (only a clock credit
  // across midnight can give them) show their last three digits.
  value = std::abs(value) % 1000;
  std::string text = std::to_string(value);
  return std::string(3 - text.size(), '0') + text;
}

void Game::TimerOn() { machine.PeriodicOn(); }
void Game::TimerOff() { machine.PeriodicOff(); }
void Game::TimerHold() { machine.PeriodicHold(); }

void Game::TimerTick() {
  elapsedSeconds = static_cast<int16_t>(elapsedSeconds + 1);
  if (elapsedSeconds > 999) elapsedSeconds = 999;
  input.MouseHide();
  // The flood reveal may have the drawing offset set; the counter belongs
  // at its own place, so the offset is set aside while it is drawn.
  const int offset = screen.DrawingOffset();
  screen.SetDrawingOffset(0);
  if (dragging == 1) PutOutline(outlineX, outlineY);
  screen.FillBox(boardRight - 35, boardTop - 30, boardRight - 5, boardTop - 19, kLightGrey);
  DrawTimeCounter();
  if (dragging == 1) PutOutline(outlineX, outlineY);
  screen.SetDrawingOffset(offset);
  input.MouseShow();
}

void Game::DrawMineCounter() {
  const std::string text = CounterText(minesLeft);
  screen.FillBox(boardLeft + 10, boardTop - 30, boardLeft + 37, boardTop - 19, kLightGrey);
  Text(text, kDarkRed, boardLeft + 10, boardTop - 30);
  Text(text, kRed, boardLeft + 11, boardTop - 29);
}

void Game::DrawTimeCounter() {
  const std::string text = CounterText(elapsedSeconds);
  Text(text, kDarkRed, boardRight - 35, boardTop - 30);
  Text(text, kRed, boardRight - 34, boardTop - 29);
}

}  // namespace veska
