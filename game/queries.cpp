/*
 * Answers text queries about a running game by reading it through const references, so a query
 * changes nothing in play. GameQueries wraps the game and its machine in a handler, which passes
 * each command to GameQuery; that appends its answer to the caller's string, leaving the board's
 * text to BoardText.
 */
#include "game/queries.h"

#include <string>

namespace veska {

namespace {

const char* TimerName(platform::EventState s) {
  switch (s) {
    case platform::EventState::On: return "on";
    case platform::EventState::Held: return "held";
    default: return "off";
  }
}

const char* DialogName(OpenDialog d) {
  switch (d) {
    case OpenDialog::Settings: return "settings";
    case OpenDialog::BestTimes: return "besttimes";
    case OpenDialog::NewRecord: return "newrecord";
    default: return "none";
  }
}

// False means the command is not one of these three, so a caller may try elsewhere. True means it
// was recognised, even when it was refused: then `error` is set and `out` is left as it was.
bool GameQuery(const Game& g, const platform::Machine& m, const std::string& command, const std::string& rest,
               std::string& out, std::string& error) {
  if (command != "state" && command != "board" && command != "records") return false;
  // Blanks, tabs and a carriage return after the command are let through, so a line ending in CR
  // LF still works.
  if (rest.find_first_not_of(" \t\r") != std::string::npos) {
    error = command + " takes nothing";
    return true;
  }
  if (command == "state") {
    const Board& b = g.board();
    const WindowGeometry& w = g.geometry();
    const Settings& s = g.saved().settings;
    // Flags go through this too, so they print as 0 or 1.
    const auto n = [](int v) { return std::to_string(v); };
    out += "gameState=" + n(static_cast<int>(b.State())) + " minesLeft=" + n(b.MinesLeft()) +
           " elapsedSeconds=" + n(g.timer().ElapsedSeconds()) + " minesPlaced=" + n(b.MinesPlaced()) +
           " timerRunning=" + n(g.timer().Running()) + " level=" + n(s.level) + " columns=" + n(s.columns) +
           " rows=" + n(s.rows) + " mineCount=" + n(s.mineCount) + " boardLeft=" + n(w.BoardLeft()) +
           " boardTop=" + n(w.BoardTop()) + " boardRight=" + n(w.BoardRight()) + " boardBottom=" + n(w.BoardBottom()) +
           " windowLeft=" + n(w.WindowLeft()) + " windowTop=" + n(w.WindowTop()) +
           " windowRight=" + n(w.WindowRight()) + " windowBottom=" + n(w.WindowBottom()) + " faceX=" + n(w.FaceX()) +
           " faceY=" + n(w.FaceY()) + " menuHover=" + n(g.mainLoop().menuHover) +
           " dragging=" + n(g.mainLoop().dragging) + " faceArmed=" + n(g.mainLoop().faceArmed) +
           " buttonArmed=" + n(g.button().Armed()) + " timer=" + TimerName(m.PeriodicState()) +
           " pointerX=" + n(m.MousePeek().x) + " pointerY=" + n(m.MousePeek().y) +
           " pointer=" + n(m.MouseVisibility()) + " dialog=" + DialogName(g.dialog()) + '\n';
  } else if (command == "board") {
    out += BoardText(g);
  } else {
    static const char* kHex = "0123456789abcdef";
    for (size_t i = 0; i < 3; ++i) {
      out += std::to_string(g.saved().records.bestTime[i]) + ' ';
      // Each name byte becomes two hex digits, high half first (0x93 gives "93"), padding blanks
      // included, so a name is always 38 characters and code page 437 bytes stay plain ASCII.
      for (uint8_t b : g.saved().records.bestName[i]) out += {kHex[b >> 4], kHex[b & 15]};
      out += '\n';
    }
  }
  return true;
}

}  // namespace

std::string BoardText(const Game& g) {
  std::string s;
  const Board& b = g.board();
  for (int r = 0; r < g.saved().settings.rows; ++r) {
    for (int c = 0; c < g.saved().settings.columns; ++c) {
      const int v = b.Value(c, r);
      const CellState st = b.StateOf(c, r);
      if (c > 0) s += ' ';
      // The two mine values are tested first because only the counts 0 to 8 map onto a digit: 3
      // gives '0' + 3, which is '3'.
      s += v == kMine ? '*' : v == kHitMine ? 'X' : static_cast<char>('0' + v);
      s += st == CellState::Open ? 'o' : st == CellState::Flagged ? 'F' : '.';
    }
    s += '\n';
  }
  return s;
}

// The handler holds references, not copies: the game and the machine must outlive it, and each
// call sees their state at that moment.
platform::QueryHandler GameQueries(const Game& game, const platform::Machine& machine) {
  return [&game, &machine](const std::string& c, const std::string& r, std::string& o, std::string& e) {
    return GameQuery(game, machine, c, r, o, e);
  };
}

}  // namespace veska
