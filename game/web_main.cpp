// VESKA2 in a web page. The page calls the exports below while the game
// waits: veska_query answers what the headless runner's state, board and
// records queries answer, veska_persist keeps VESKA.CFG now (the page is
// being left). They reach the running game through the one pointer a C
// export can use; the build names them as exports (CMakeLists.txt).
#include <sstream>
#include <string>

#include "game/play/game.h"
#include "platform/web/web_machine.h"
#include "tools/queries.h"

namespace {
struct Running {
  platform::WebMachine* machine = nullptr;
  veska::Game* game = nullptr;
  std::string answer;
};
Running running;
}  // namespace

extern "C" {

const char* veska_query(const char* line) {
  running.answer.clear();
  if (!running.game) return "";
  const std::string text = line;
  const auto space = text.find(' ');
  std::ostringstream out;
  std::string error;
  const auto handler = tools::VeskaQueries(*running.game, *running.machine);
  if (!handler(text.substr(0, space), space == std::string::npos ? "" : text.substr(space + 1), out, error)) {
    error = "unknown query";
  }
  running.answer = error.empty() ? out.str() : "error: " + error + "\n";
  return running.answer.c_str();
}

void veska_persist() {
  if (running.machine) running.machine->Persist();
}
}

int main() {
  platform::WebMachine machine(platform::WebMachine::LocalMicrosSinceMidnight(), veska::kSettingsFileName);
  veska::Game game(machine);
  running = {&machine, &game, {}};
  int status = 0;
  try {
    game.Run();
  } catch (const platform::ProgramExit& e) {
    status = e.status;
  }
  running = {};
  machine.Ended(status);
  return status;
}
