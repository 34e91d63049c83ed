// The window layout and NewGame.
#include <cmath>

#include "game/display/colours.h"
#include "game/play/game.h"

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
  line(L, T - 3, R + 3, T - 3, 8);
  line(L, T - 2, R + 2, T - 2, 8);
  line(L, T - 1, R + 1, T - 1, 8);
  line(L - 3, T - 3, L - 3, B + 3, 8);
  line(L - 2, T - 3, L - 2, B + 2, 8);
  line(L - 1, T - 3, L - 1, B + 1, 8);
  line(L, B + 1, R, B + 1, 15);
  line(L - 1, B + 2, R, B + 2, 15);
  line(L - 2, B + 3, R, B + 3, 15);
  line(R + 1, T, R + 1, B + 3, 15);
  line(R + 2, T - 1, R + 2, B + 3, 15);
  line(R + 3, T - 2, R + 3, B + 3, 15);
  screen.FillBox(L - 13, T - 53, L - 11, B + 10, kWhite);
  screen.FillBox(L - 10, T - 53, R + 10, T - 51, kWhite);
  line(L, T - 43, R + 3, T - 43, 8);
  line(L, T - 42, R + 2, T - 42, 8);
  line(L, T - 41, R + 1, T - 41, 8);
  line(L - 3, T - 43, L - 3, T - 11, 8);
  line(L - 2, T - 43, L - 2, T - 12, 8);
  line(L - 1, T - 43, L - 1, T - 13, 8);
  line(L, T - 13, R, T - 13, 15);
  line(L - 1, T - 12, R, T - 12, 15);
  line(L - 2, T - 11, R, T - 11, 15);
  line(R + 1, T - 41, R + 1, T - 11, 15);
  line(R + 2, T - 42, R + 2, T - 11, 15);
  line(R + 3, T - 43, R + 3, T - 11, 15);
  DrawMineCounter();
  DrawTimeCounter();
  screen.PutImage(faceX, faceY, pictures.FacePictures, static_cast<size_t>(gameState), PutMode::Copy);
  screen.FillBox(L - 13, T - 66, R + 10, T - 54, kLightGrey);
  Text(" Novo ", kBlack, L - 12, T - 63);
  Text(" Mudar ", kBlack, L + 36, T - 63);
  Text(" Record ", kBlack, L + 92, T - 63);
  if (menuHover == 1) {
    screen.FillBox(L - 13, T - 66, L + 35, T - 54, kDarkRed);
    Text(" Novo ", kGoldenYellow, L - 12, T - 63);
  }
  screen.FillBox(L - 13, T - 84, R + 10, T - 67, kDarkBlue);
  Text("Quarvelintos", kWhite, L + 8, T - 79);
  screen.PutImage(R - 6, T - 82, pictures.ClosePictures, 0, PutMode::Copy);
  screen.PutImage(L - 12, T - 84, pictures.IconPictures, 0, PutMode::Copy);
}

}  // namespace veska
