#include "game/queries.h"

#include <iomanip>
#include <ostream>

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

bool GameQuery(const Game& g, const platform::Machine& m, const std::string& command, const std::string& rest,
               std::ostream& out, std::string& error) {
  if (command != "state" && command != "board" && command != "records") return false;
  if (rest.find_first_not_of(" \t\r") != std::string::npos) {
    error = command + " takes nothing";
    return true;
  }
  if (command == "state") {
    const Board& b = g.board();
    const WindowGeometry& w = g.geometry();
    const Settings& s = g.saved().settings;
    out << "gameState=" << static_cast<int>(b.State()) << " minesLeft=" << b.MinesLeft()
        << " elapsedSeconds=" << g.timer().ElapsedSeconds() << " minesPlaced=" << int{b.MinesPlaced()}
        << " timerRunning=" << int{g.timer().Running()} << " level=" << s.level << " columns=" << s.columns
        << " rows=" << s.rows << " mineCount=" << s.mineCount << " boardLeft=" << w.BoardLeft()
        << " boardTop=" << w.BoardTop() << " boardRight=" << w.BoardRight() << " boardBottom=" << w.BoardBottom()
        << " windowLeft=" << w.WindowLeft() << " windowTop=" << w.WindowTop() << " windowRight=" << w.WindowRight()
        << " windowBottom=" << w.WindowBottom() << " faceX=" << w.FaceX() << " faceY=" << w.FaceY()
        << " menuHover=" << g.mainLoop().menuHover << " dragging=" << int{g.mainLoop().dragging}
        << " faceArmed=" << int{g.mainLoop().faceArmed} << " buttonArmed=" << int{g.button().Armed()}
        << " timer=" << TimerName(m.PeriodicState()) << " pointer=" << m.MouseVisibility()
        << " dialog=" << DialogName(g.dialog()) << '\n';
  } else if (command == "board") {
    out << BoardText(g);
  } else {
    for (size_t i = 0; i < 3; ++i) {
      out << g.saved().records.bestTime[i] << ' ';
      for (uint8_t b : g.saved().records.bestName[i]) out << std::hex << std::setw(2) << std::setfill('0') << int{b};
      out << std::dec << std::setfill(' ') << '\n';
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
      s += v == kMine ? '*' : v == kHitMine ? 'X' : static_cast<char>('0' + v);
      s += st == CellState::Open ? 'o' : st == CellState::Flagged ? 'F' : '.';
    }
    s += '\n';
  }
  return s;
}

platform::QueryHandler GameQueries(const Game& game, const platform::Machine& machine) {
  return [&game, &machine](const std::string& c, const std::string& r, std::ostream& o, std::string& e) {
    return GameQuery(game, machine, c, r, o, e);
  };
}

}  // namespace veska
