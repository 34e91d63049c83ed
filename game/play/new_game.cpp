// The window layout and NewGame.
#include <cmath>

#include "game/display/colours.h"
#include "game/play/game.h"
#include "game/play/layout.h"

namespace veska {

int RoundHalfEven(double v) { return static_cast<int>(std::nearbyint(v)); }

void Game::PlaceWindow() {
  boardLeft = (640 - 16 * settings.columns) / 2;
  boardTop = RoundHalfEven((480.0 - 16 * settings.rows + 73) / 2);
  dragBarsReady = 0;
}

void Game::ComputeGeometry() {
  boardRight = boardLeft + 16 * settings.columns;
  boardBottom = boardTop + 16 * settings.rows;
  windowTop = boardTop - 84;
  windowBottom = boardBottom + 10;
  windowHeight = windowBottom - windowTop;
  windowLeft = boardLeft - 13;
  windowRight = boardRight + 10;
  windowWidth = windowRight - windowLeft;
  faceX = RoundHalfEven(boardLeft + (boardRight - boardLeft - 19) / 2.0);
  faceY = boardTop - 36;
}

void Game::NewGame() {
  TimerOff();
  timerRunning = 0;
  elapsedSeconds = 0;
  minesPlaced = 0;
  minesLeft = settings.mineCount;
  for (int c = 0; c <= settings.columns; ++c) {
    for (int r = 0; r <= settings.rows; ++r) {
      cellValue(c, r) = 0;
      cellState(c, r) = 0;
    }
  }
  gameState = GameIdle;
  machine.SeedRandom(machine.TimeOfDay());
  // A replay of this game starts here, from the board this seed gives.
  machine.StartInputLog();
  ComputeGeometry();
  if (dragBarsReady == 0) {
    screen.FillBox(0, 0, 2, windowHeight, kWhite);
    screen.FillBox(0, 0, windowWidth, 2, kWhite);
    screen.SaveRect(0, 0, 2, windowHeight, pictures.DragBarV, 0);
    screen.SaveRect(0, 0, windowWidth - 6, 2, pictures.DragBarH, 0);
    screen.FillBox(0, 0, 639, 479, kDesktop);
    dragBarsReady = 1;
  }
  DrawWindow();
  for (int c = 0; c < settings.columns; ++c) {
    for (int r = 0; r < settings.rows; ++r) {
      const int x = boardLeft + 16 * c, y = boardTop + 16 * r;
      screen.DrawBox(x, y, x + 16, y + 16, kDarkGrey, kSolid);
      screen.PutImage(x + 1, y + 1, pictures.CellPictures, 0, PutMode::Copy);
    }
  }
}

void Game::DrawWindow() {
  const int L = boardLeft, T = boardTop, R = boardRight, B = boardBottom;
  auto line = [this](int x1, int y1, int x2, int y2, int colour) { screen.DrawLine(x1, y1, x2, y2, colour, kSolid); };
  screen.FillBox(L - 10, T - 50, R + 10, B + 10, kLightGrey);
  line(L, T - 3, R + 3, T - 3, kDarkGrey);
  line(L, T - 2, R + 2, T - 2, kDarkGrey);
  line(L, T - 1, R + 1, T - 1, kDarkGrey);
  line(L - 3, T - 3, L - 3, B + 3, kDarkGrey);
  line(L - 2, T - 3, L - 2, B + 2, kDarkGrey);
  line(L - 1, T - 3, L - 1, B + 1, kDarkGrey);
  line(L, B + 1, R, B + 1, kWhite);
  line(L - 1, B + 2, R, B + 2, kWhite);
  line(L - 2, B + 3, R, B + 3, kWhite);
  line(R + 1, T, R + 1, B + 3, kWhite);
  line(R + 2, T - 1, R + 2, B + 3, kWhite);
  line(R + 3, T - 2, R + 3, B + 3, kWhite);
  screen.FillBox(L - 13, T - 53, L - 11, B + 10, kWhite);
  screen.FillBox(L - 10, T - 53, R + 10, T - 51, kWhite);
  line(L, T - 43, R + 3, T - 43, kDarkGrey);
  line(L, T - 42, R + 2, T - 42, kDarkGrey);
  line(L, T - 41, R + 1, T - 41, kDarkGrey);
  line(L - 3, T - 43, L - 3, T - 11, kDarkGrey);
  line(L - 2, T - 43, L - 2, T - 12, kDarkGrey);
  line(L - 1, T - 43, L - 1, T - 13, kDarkGrey);
  line(L, T - 13, R, T - 13, kWhite);
  line(L - 1, T - 12, R, T - 12, kWhite);
  line(L - 2, T - 11, R, T - 11, kWhite);
  line(R + 1, T - 41, R + 1, T - 11, kWhite);
  line(R + 2, T - 42, R + 2, T - 11, kWhite);
  line(R + 3, T - 43, R + 3, T - 11, kWhite);
  DrawMineCounter();
  DrawTimeCounter();
  screen.PutImage(faceX, faceY, pictures.FacePictures, static_cast<size_t>(gameState), PutMode::Copy);
  const Rect bar = layout::MenuBar(L, T, R);
  screen.FillBox(bar.x1, bar.y1, bar.x2, bar.y2, kLightGrey);
  for (int item = 1; item <= layout::kMenuItems; ++item) {
    const layout::MenuItemLayout it = layout::MenuItem(item, L, T);
    Text(it.label, kBlack, it.text.x, it.text.y);
  }
  // Only " Novo " can be under the pointer when a new game is drawn.
  if (menuHover == 1) DrawMenuItem(1, true);
  DrawMainTitleBar(true);
}

}  // namespace veska
