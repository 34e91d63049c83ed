// Play without a mouse. In the main loop the arrows move the pointer from
// cell centre to cell centre, Space and Enter are a left click where the
// pointer is, F a right click and F2 a new game as the face gives. They are
// the mouse's input, not a second way in: the pointer is the driver's, and
// a key's click goes through the driver's press and release counts on the
// input's timeline (a press in the pass that read the key, the release in
// the next), so every step of the main loop and a dialog opened by the
// press see them as they see the mouse's. A replay holds the keys, and the
// same keys on the same game do the same again.
#include <algorithm>

#include "game/play/game.h"
#include "game/window/layout.h"
#include "platform/keyboard.h"

namespace veska {

namespace {

constexpr uint8_t kScanF2 = platform::kScanF1 + 1;

}  // namespace

bool Game::PlayKey(const std::string& key) {
  using platform::ExtendedKey;
  if (key == ExtendedKey(platform::kScanLeft)) MovePointerToCell(-1, 0);
  if (key == ExtendedKey(platform::kScanRight)) MovePointerToCell(1, 0);
  if (key == ExtendedKey(platform::kScanUp)) MovePointerToCell(0, -1);
  if (key == ExtendedKey(platform::kScanDown)) MovePointerToCell(0, 1);
  if (key == " " || key == platform::OrdinaryKey(platform::kEnter)) input_.ClickByKey(platform::kLeft);
  if (key == "f" || key == "F") input_.ClickByKey(platform::kRight);
  // F2 while a button is held would start a game under a press or a drag
  // the mouse has begun: it is dropped then.
  if (key != ExtendedKey(kScanF2) || input_.DriverNow().buttons != 0) return false;
  input_.MouseHide();
  NewGame();
  return true;
}

void Game::MovePointerToCell(int dc, int dr) {
  // From the centre of a cell to the centre of its neighbour, stopping at
  // the board's edges; from anywhere else to the centre of the cell under
  // the pointer, or of the top-left cell when the pointer is off the board.
  const platform::MouseStatus now = input_.DriverNow();
  constexpr int kHalf = layout::kCell / 2;
  Cell cell{0, 0};
  if (geometry_.InBoard(now.x, now.y)) {
    cell = CellAt(now.x, now.y);
    const Point centre = CellCorner(cell.c, cell.r);
    if (now.x == centre.x + kHalf && now.y == centre.y + kHalf) {
      cell.c = std::clamp(cell.c + dc, 0, board_.Columns() - 1);
      cell.r = std::clamp(cell.r + dr, 0, board_.Rows() - 1);
    }
  }
  const Point corner = CellCorner(cell.c, cell.r);
  input_.MovePointer(corner.x + kHalf, corner.y + kHalf);
}

}  // namespace veska
