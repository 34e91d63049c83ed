// What the mouse does to the board: press, flag, release, the flood
// reveal, loss and win.
#include "game/display/colours.h"
#include "game/play/game.h"

namespace veska {

bool Game::PointerInBoard() const {
  return boardLeft <= input.mouseX && input.mouseX <= boardRight && boardTop <= input.mouseY &&
         input.mouseY <= boardBottom;
}

Game::Cell Game::CellAtPointer() const {
  // The pointer is inside the board, so the quotients are not negative and
  // division rounds down.
  int c = (input.mouseX - boardLeft) / 16, r = (input.mouseY - boardTop) / 16;
  if (c == settings.columns) c = settings.columns - 1;
  if (r == settings.rows) r = settings.rows - 1;
  return {c, r};
}

void Game::DrawCovered(int c, int r) {
  const int x = boardLeft + 16 * c, y = boardTop + 16 * r;
  screen.PutImage(x + 1, y + 1, pictures.CellPictures, cellState(c, r) == kCovered ? 0 : 1, PutMode::Copy);
}

void Game::DrawOpen(int c, int r) {
  const int x = boardLeft + 16 * c, y = boardTop + 16 * r;
  screen.FillBox(x + 1, y + 1, x + 15, y + 15, kLightGrey);
}

void Game::DrawNumber(int c, int r, int n) {
  DrawOpen(c, r);
  const int x = boardLeft + 16 * c, y = boardTop + 16 * r;
  Text(std::string(1, static_cast<char>('0' + n)), n, x + 5, y + 5);
}

void Game::StartPress() {
  gameState = GamePressing;
  input.MouseHide();
  screen.PutImage(faceX, faceY, pictures.FacePictures, 1, PutMode::Copy);
  input.MouseShow();
}

void Game::TrackPressedCell() {
  auto restorePressed = [this] {
    const int s = cellState(pressedColumn, pressedRow);
    if (s == kCovered || s == kFlagged) DrawCovered(pressedColumn, pressedRow);
  };
  if (!PointerInBoard()) {
    if (pressedColumn >= 0) {
      input.MouseHide();
      restorePressed();
      input.MouseShow();
      pressedColumn = -1;
    }
    return;
  }
  const Cell cell = CellAtPointer();
  if (cell.c == pressedColumn && cell.r == pressedRow) return;
  input.MouseHide();
  if (pressedColumn >= 0) restorePressed();
  if (cellState(cell.c, cell.r) == kCovered) DrawOpen(cell.c, cell.r);
  pressedColumn = cell.c;
  pressedRow = cell.r;
  input.MouseShow();
}

void Game::ToggleFlag() {
  const Cell cell = CellAtPointer();
  if (cellState(cell.c, cell.r) == kOpen) return;
  // A covered cell takes a flag, a flagged one loses it; the counter goes
  // down by one for a flag set and up by one for a flag taken.
  const bool flagging = cellState(cell.c, cell.r) == kCovered;
  cellState(cell.c, cell.r) = flagging ? kFlagged : kCovered;
  minesLeft = static_cast<int16_t>(minesLeft + (flagging ? -1 : 1));
  input.MouseHide();
  DrawMineCounter();
  DrawCovered(cell.c, cell.r);
  input.MouseShow();
}

void Game::ReleaseOnBoard() {
  if (!PointerInBoard()) {
    if (gameState == GamePressing) {
      input.MouseHide();
      screen.PutImage(faceX, faceY, pictures.FacePictures, 0, PutMode::Copy);
      gameState = GameIdle;
      input.MouseShow();
    }
    return;
  }
  if (gameState != GamePressing) return;
  const Cell cell = CellAtPointer();
  if (minesPlaced == 0) {
    minesPlaced = 1;
    if (timerRunning == 0) {
      timerRunning = 1;
      TimerOn();
      TimerTick();
    }
    LayMines(cell.c, cell.r);
  }
  const int v = cellValue(cell.c, cell.r);
  const int s = cellState(cell.c, cell.r);
  if (v == 0 && (s == kCovered || s == kFlagged)) {
    FloodReveal(cell.c, cell.r);
    FinishReveal(cell.c, cell.r, v);
  } else if (v == kMine) {
    LoseGame(cell.c, cell.r);
  } else {
    FinishReveal(cell.c, cell.r, v);
  }
}

void Game::LayMines(int c, int r) {
  for (int m = 0; m < settings.mineCount; ++m) {
    int i = 0, j = 0;
    do {
      i = RoundHalfEven(machine.Random() * (settings.columns - 1));
      j = RoundHalfEven(machine.Random() * (settings.rows - 1));
    } while (cellValue(i, j) == kMine || (i == c && j == r));
    cellValue(i, j) = kMine;
    const int around[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
    for (const auto& d : around) {
      int16_t& n = cellValue(i + d[0], j + d[1]);
      if (n < kMine) ++n;
    }
  }
}

void Game::FloodReveal(int c, int r) {
  // The empty area is found with the screen's own flood fill: the board is
  // drawn one pixel a cell in the screen's corner (grey for an empty cell,
  // desktop green for any other or an open one) and filled from the
  // released cell; the cells the fill reached are the area. Grey is made
  // to look like the desktop meanwhile, so nothing shows; when the window
  // covers that corner the drawing goes 600 pixels to the right.
  const int columns = settings.columns, rows = settings.rows;
  const bool shifted = boardLeft <= columns;
  if (shifted) screen.SetDrawingOffset(600);
  screen.SetPaletteEntry(kGrey, 0, 32, 0);
  input.MouseHide();
  screen.SaveRect(0, 0, columns, rows, pictures.DialogImage, 0);
  screen.DrawBox(0, 0, columns, rows, kDesktop, kSolid);
  for (int i = 0; i < columns; ++i) {
    for (int j = 0; j < rows; ++j) {
      screen.SetPixel(i, j, cellValue(i, j) == 0 ? kGrey : kDesktop);
      if (cellState(i, j) == kOpen) screen.SetPixel(i, j, kDesktop);
    }
  }
  screen.FloodFill(c, r, kDesktop, kDesktop);
  for (int i = 0; i < columns; ++i) {
    for (int j = 0; j < rows; ++j) cellMark(i, j) = static_cast<int16_t>(screen.ReadPixel(i, j));
  }
  screen.PutImage(0, 0, pictures.DialogImage, 0, PutMode::Copy);
  if (shifted) screen.SetDrawingOffset(0);
  screen.SetPaletteEntry(kGrey, 32, 32, 32);
  for (int i = 0; i < columns; ++i) {
    for (int j = 0; j < rows; ++j) {
      if (cellMark(i, j) != kDesktop || cellState(i, j) != kCovered || cellValue(i, j) != 0) continue;
      const int around[8][2] = {{-1, -1}, {-1, 0}, {0, -1}, {-1, 1}, {0, 1}, {1, -1}, {1, 0}, {1, 1}};
      for (const auto& d : around) {
        const int p = i + d[0], q = j + d[1];
        if (p < 0 || q < 0 || p >= columns || q >= rows) continue;
        if (cellState(p, q) == kCovered && cellMark(p, q) == kDesktop && cellValue(p, q) > 0) OpenNumberCell(p, q);
      }
      cellState(i, j) = kOpen;
      DrawOpen(i, j);
    }
  }
  input.MouseShow();
}

void Game::OpenNumberCell(int p, int q) {
  cellState(p, q) = kOpen;
  DrawNumber(p, q, cellValue(p, q));
}

void Game::FinishReveal(int c, int r, int v) {
  cellState(c, r) = kOpen;
  input.MouseHide();
  screen.PutImage(faceX, faceY, pictures.FacePictures, 0, PutMode::Copy);
  if (pressedColumn >= 0) {
    const int s = cellState(pressedColumn, pressedRow);
    if (s == kCovered || s == kFlagged) DrawCovered(pressedColumn, pressedRow);
  }
  if (v > 0) {
    DrawNumber(c, r, v);
  } else {
    DrawOpen(c, r);
  }
  gameState = GameIdle;
  input.MouseShow();
  int open = 0;
  for (int i = 0; i < settings.columns; ++i) {
    for (int j = 0; j < settings.rows; ++j) open += cellState(i, j) == kOpen ? 1 : 0;
  }
  if (settings.mineCount + open >= settings.rows * settings.columns) WinGame();
}

void Game::LoseGame(int c, int r) {
  input.MouseHide();
  screen.PutImage(faceX, faceY, pictures.FacePictures, 2, PutMode::Copy);
  for (int i = 0; i < settings.columns; ++i) {
    for (int j = 0; j < settings.rows; ++j) {
      const int x = boardLeft + 16 * i, y = boardTop + 16 * j;
      if (cellValue(i, j) == kMine) {
        DrawOpen(i, j);
        screen.PutImage(x + 2, y + 2, pictures.MinePicture, 0, PutMode::Copy);
        cellState(i, j) = kOpen;
      } else if (cellState(i, j) == kFlagged) {
        DrawOpen(i, j);
        screen.PutImage(x + 2, y + 2, pictures.MinePicture, 0, PutMode::Copy);
        screen.DrawLine(x + 1, y + 1, x + 15, y + 15, kRed, kSolid);
        screen.DrawLine(x + 15, y + 1, x + 1, y + 15, kRed, kSolid);
      }
    }
  }
  const int x = boardLeft + 16 * c, y = boardTop + 16 * r;
  screen.FillBox(x + 1, y + 1, x + 15, y + 15, kRed);
  screen.PutImage(x + 2, y + 2, pictures.HitMinePicture, 0, PutMode::Copy);
  cellValue(c, r) = kHitMine;
  TimerOff();
  timerRunning = 0;
  gameState = GameLost;
  machine.StopInputLog();
  input.MouseShow();
}

void Game::WinGame() {
  input.MouseHide();
  screen.PutImage(faceX, faceY, pictures.FacePictures, 3, PutMode::Copy);
  for (int i = 0; i < settings.columns; ++i) {
    for (int j = 0; j < settings.rows; ++j) {
      if (cellValue(i, j) != kMine) continue;
      cellState(i, j) = kFlagged;
      const int x = boardLeft + 16 * i, y = boardTop + 16 * j;
      screen.PutImage(x + 1, y + 1, pictures.CellPictures, 1, PutMode::Copy);
    }
  }
  gameState = GameWon;
  machine.StopInputLog();
  TimerOff();
  timerRunning = 0;
  input.MouseShow();
}

}  // namespace veska
