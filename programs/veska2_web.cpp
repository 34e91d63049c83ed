// VESKA2 in a web page. The page calls the exports below while the game
// waits: veska_query answers what the headless runner's state, board and
// records queries answer, and "keys" (the keys typed and not read yet);
// veska_persist keeps VESKA.CFG now as ending the program would (the page
// is being left or hidden); veska_stored_changed
// takes in the records another tab stored. They reach the running game
// through the one pointer a C export can use; the build names them as
// exports (programs/CMakeLists.txt).
#include <optional>
#include <string>
#include <vector>

#include "game/play/game.h"
#include "game/queries.h"
#include "platform/web/run_web_program.h"
#include "platform/web/web_machine.h"
#include "program_info.h"

namespace {
struct Running {
  platform::WebMachine* machine = nullptr;
  veska::Game* game = nullptr;
  std::string answer;
};
Running running;

// The game's window, the open dialog and its text field, for the page.
platform::PageFocus Focus(const veska::Game& g) {
  platform::PageFocus f;
  const veska::WindowGeometry& w = g.geometry();
  if (w.WindowRight() <= w.WindowLeft()) return f;  // not started yet
  f.window = {w.WindowLeft(), w.WindowTop(), w.WindowRight(), w.WindowBottom()};
  const veska::Rect grab = veska::layout::TitleBarHit(w.BoardLeft(), w.BoardTop(), w.BoardRight());
  f.grab = {grab.x1, grab.y1, grab.x2, grab.y2};
  f.board = {w.BoardLeft(), w.BoardTop(), w.BoardRight(), w.BoardBottom()};
  const auto dialog = g.DialogArea();
  if (!dialog) return f;
  f.dialog = {dialog->x1, dialog->y1, dialog->x2, dialog->y2};
  if (const auto field = g.Focus()) {
    f.field = field->digitsOnly ? platform::PageFocus::kDigits : platform::PageFocus::kText;
    f.text = field->text;
    f.maxLength = field->maxLength;
    f.fieldRect = {field->area.x1, field->area.y1, field->area.x2, field->area.y2};
  }
  return f;
}
}  // namespace

extern "C" {

const char* veska_query(const char* line) {
  running.answer.clear();
  if (!running.game) return "";
  const std::string text = line;
  const auto space = text.find(' ');
  std::string out, error;
  const auto handler = veska::GameQueries(*running.game, *running.machine);
  if (text == "keys") {
    // For the page's tests: whether every key typed has been read.
    running.answer = "keysNotRead=" + std::to_string(running.machine->KeysNotRead()) + "\n";
    return running.answer.c_str();
  }
  if (!handler(text.substr(0, space), space == std::string::npos ? "" : text.substr(space + 1), out, error)) {
    error = "unknown query";
  }
  running.answer = error.empty() ? out : "error: " + error + "\n";
  return running.answer.c_str();
}

void veska_persist() {
  if (!running.game) return;
  veska::Game& g = *running.game;
  running.machine->SaveForLeaving([&g] { g.SaveAsIfEnding(); });
}

void veska_stored_changed() {
  if (!running.game) return;
  if (const auto stored = running.machine->TakeStored()) running.game->TakeInRecords(veska::Decode(*stored).records);
}
}

int main(int argc, char** argv) {
  platform::WebMachine machine(platform::WebMachine::LocalMicrosSinceMidnight(), veska::kSettingsFileName);
  machine.KeepAlso({"VESKA-1.REP", "VESKA-2.REP", "VESKA-3.REP"});
  std::optional<veska::Game> game;
  // The page's calls reach the game while it runs, and no longer.
  return platform::RunWebProgram(
      machine, {"VESKA2", program_info::kVersion, program_info::kPrograms}, {argv + 1, argv + argc},
      [&] {
        game.emplace(machine);
        running = {&machine, &*game, {}};
        machine.SetPageFocus([&g = *game] { return Focus(g); });
        game->Run();
      },
      [] { running = {}; });
}
