// veska2-headless: VESKA2 on the headless machine, driven by a script.
#include <iomanip>
#include <sstream>

#include "game/play/game.h"
#include "platform/headless/script_engine.h"

namespace {

const char* TimerName(platform::EventState s) {
  switch (s) {
    case platform::EventState::On: return "on";
    case platform::EventState::Held: return "held";
    default: return "off";
  }
}

const char* DialogName(veska::OpenDialog d) {
  switch (d) {
    case veska::OpenDialog::Settings: return "settings";
    case veska::OpenDialog::BestTimes: return "besttimes";
    case veska::OpenDialog::NewRecord: return "newrecord";
    default: return "none";
  }
}

bool GameQuery(const veska::Game& g, const platform::Machine& m, const std::string& command, const std::string& rest,
               std::ostream& out, std::string& error) {
  if (command != "state" && command != "board" && command != "records") return false;
  if (rest.find_first_not_of(" \t\r") != std::string::npos) {
    error = command + " takes nothing";
    return true;
  }
  if (command == "state") {
    out << "gameState=" << g.gameState << " minesLeft=" << g.minesLeft << " elapsedSeconds=" << g.elapsedSeconds
        << " minesPlaced=" << g.minesPlaced << " timerRunning=" << g.timerRunning << " level=" << g.settings.level
        << " columns=" << g.settings.columns << " rows=" << g.settings.rows << " mineCount=" << g.settings.mineCount
        << " boardLeft=" << g.boardLeft << " boardTop=" << g.boardTop << " boardRight=" << g.boardRight
        << " boardBottom=" << g.boardBottom << " windowLeft=" << g.windowLeft << " windowTop=" << g.windowTop
        << " windowRight=" << g.windowRight << " windowBottom=" << g.windowBottom << " faceX=" << g.faceX
        << " faceY=" << g.faceY << " menuHover=" << g.menuHover << " dragging=" << g.dragging
        << " faceArmed=" << g.faceArmed << " buttonArmed=" << g.buttonArmed
        << " timer=" << TimerName(m.PeriodicState()) << " pointer=" << m.MouseVisibility()
        << " dialog=" << DialogName(g.dialog) << '\n';
  } else if (command == "board") {
    for (int r = 0; r < g.settings.rows; ++r) {
      for (int c = 0; c < g.settings.columns; ++c) {
        const int v = g.cellValue(c, r), s = g.cellState(c, r);
        const char value = v == veska::kMine ? '*' : v == veska::kHitMine ? 'X' : static_cast<char>('0' + v);
        const char state = s == 1 ? 'o' : s == -1 ? 'F' : '.';
        out << (c ? " " : "") << value << state;
      }
      out << '\n';
    }
  } else {
    for (size_t i = 0; i < 3; ++i) {
      out << g.records.bestTime[i] << ' ';
      for (uint8_t b : g.records.bestName[i]) out << std::hex << std::setw(2) << std::setfill('0') << int{b};
      out << std::dec << std::setfill(' ') << '\n';
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::unique_ptr<veska::Game> game;
  return platform::RunHeadlessTool(
      args, false, "veska2-headless",
      [&](platform::HeadlessMachine& machine, const platform::HeadlessCommandLine&, platform::ScriptEngine& engine,
          std::function<void()>& program) {
        game = std::make_unique<veska::Game>(machine);
        engine.AddQueries([&, &m = machine](const std::string& c, const std::string& r, std::ostream& o,
                                            std::string& e) { return GameQuery(*game, m, c, r, o, e); });
        program = [&] { game->Run(); };
      });
}
