#pragma once
// The game's window drawn: its frame, the title bar, the menu, the
// counters, the face and the close button, all placed by layout.h from the
// window's geometry; what they show is handed in.
#include "game/board/board.h"
#include "game/display/font.h"
#include "game/display/pictures.h"
#include "game/display/screen.h"
#include "game/window/window_geometry.h"

namespace veska {

class WindowView {
 public:
  WindowView(Screen& screen, const Font& font, const Pictures& pictures, const WindowGeometry& geometry)
      : screen_(screen), font_(font), pictures_(pictures), geometry_(geometry) {}

  // The whole window: the frame, the counters with `minesLeft` and
  // `seconds`, the face of `state`, the menu with `hoveredItem`
  // highlighted (0 none), and the title bar with the focus.
  void Draw(int minesLeft, int seconds, GameState state, int hoveredItem);
  // The light grey body, the white edge and the two sunken panels.
  void DrawFrame();
  // Dark blue while the window has the focus, grey while a dialog has it.
  void DrawTitleBar(bool active);
  void DrawCloseButton(bool pressed);
  void DrawMenuItem(int item, bool highlighted);
  // The face's picture is the game's state: normal, surprised, dead, won.
  void DrawFace(GameState state);
  // The mines counter on its box cleared; the time counter over what its
  // box holds (the clock's tick clears it first).
  void DrawMineCounter(int minesLeft);
  void DrawTimeCounter(int seconds);

 private:
  void Text(std::string_view text, int colour, int x, int y) { DrawText(screen_, font_, text, colour, x, y); }

  Screen& screen_;
  const Font& font_;
  const Pictures& pictures_;
  const WindowGeometry& geometry_;
};

}  // namespace veska
