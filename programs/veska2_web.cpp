// VESKA2 in a web page. The page calls the exports below while the game
// waits: veska_query answers what the headless runner's state, board and
// records queries answer; veska_persist keeps VESKA.CFG now as ending the
// program would (the page is being left or hidden); veska_stored_changed
// takes in the records another tab stored. They reach the running game
// through the one pointer a C export can use; the build names them as
// exports (CMakeLists.txt).
#include <sstream>
#include <string>

#include "game/play/game.h"
#include "game/queries.h"
#include "platform/web/web_machine.h"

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
  if (g.windowRight <= g.windowLeft) return f;  // not started yet
  f.window = {g.windowLeft, g.windowTop, g.windowRight, g.windowBottom};
  if (g.dialog == veska::OpenDialog::None) return f;
  f.dialog = {g.dialogLeft, g.dialogTop, g.dialogRight, g.dialogBottom};
  const int L = g.dialogLeft, T = g.dialogTop, R = g.dialogRight;
  if (g.dialog == veska::OpenDialog::NewRecord) {
    f.field = platform::PageFocus::kText;
    f.text = g.typedName;
    f.maxLength = static_cast<int>(veska::kNameLength);
    f.fieldRect = {L + 12, T + 82, R - 13, T + 97};
  } else if (g.dialog == veska::OpenDialog::Settings && g.activeField >= 1 && g.activeField <= 3) {
    f.field = platform::PageFocus::kDigits;
    f.text = g.fieldText[static_cast<size_t>(g.activeField)];
    f.maxLength = 3;
    f.fieldRect = {L + 10 + 60 * (g.activeField - 1), T + 109, L + 55 + 60 * (g.activeField - 1), T + 130};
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
  std::ostringstream out;
  std::string error;
  const auto handler = veska::GameQueries(*running.game, *running.machine);
  if (!handler(text.substr(0, space), space == std::string::npos ? "" : text.substr(space + 1), out, error)) {
    error = "unknown query";
  }
  running.answer = error.empty() ? out.str() : "error: " + error + "\n";
  return running.answer.c_str();
}

void veska_persist() {
  if (!running.game) return;
  veska::Game& g = *running.game;
  // What ending the program now would keep: the name typed so far for a
  // new record, the level chosen in the settings. Should the page come
  // back, the dialog goes on (it stays open, unlike after
  // KeepWhatTheDialogHolds) and keeps what it has then when it closes.
  running.machine->SaveForLeaving([&g] {
    if (g.dialog == veska::OpenDialog::NewRecord) g.AcceptName();
    if (g.dialog == veska::OpenDialog::Settings && g.settingsChanged == 1) g.ApplySettings();
    g.WriteSettingsFile();
  });
}

void veska_stored_changed() {
  if (!running.game) return;
  const auto stored = running.machine->TakeStored();
  // During the new-record dialog the record being named stays as it is;
  // the dialog's save merges the stored ones.
  if (stored && running.game->dialog != veska::OpenDialog::NewRecord) {
    veska::KeepBetterRecords(running.game->records, veska::Decode(*stored).records);
  }
}
}

int main() {
  platform::WebMachine machine(platform::WebMachine::LocalMicrosSinceMidnight(), veska::kSettingsFileName);
  veska::Game game(machine);
  running = {&machine, &game, {}};
  machine.SetPageFocus([&game] { return Focus(game); });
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
