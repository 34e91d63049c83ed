// Where VESKA.CFG is written and where the program ends: nowhere else.
//
// The file is written
//   - when a dialog closes that kept something for it: DialogLoop::Run
//     says so (the dialog's Keep), and its command writes the file
//     (commands.cpp): the new-record dialog's name with the time, the
//     settings dialog's level or fields,
//   - when the program ends, below: by a click on the window's close
//     button (main_loop.cpp), by the operating system's request to end
//     (the window closed, SIGINT, SIGTERM; the page's request in the
//     browser), seen in the main loop (startup.cpp) or in a dialog's wait
//     for its next tick (dialog_loop.cpp, after what the dialog's close
//     would keep),
//   - when the process has to end without coming back to the game (the
//     display connection lost: the machine's abrupt end), after what an
//     open dialog's close would keep,
//   - and in the browser when the page is left or hidden
//     (programs/veska2_web.cpp), after what an open dialog holds so far;
//     the dialog stays open should the page come back.
// (A new record's first save also writes its game's replay, VESKA-N.REP,
// beside the file, when the file kept the record: replay.cpp.)
// In the browser the file lives in the page's memory; the page keeps its
// bytes in local storage (WebMachine).
#include "game/play/game.h"
#include "game/play/player_messages.h"

namespace veska {

FileOpener Game::OpenFileThroughMachine() {
  return [this](platform::File& file, const std::string& path) { return machine_.OpenFile(file, path); };
}

bool Game::WriteSettingsFile() {
  std::string error, pending;
  if (SaveSettings(settingsPath_, saved_, error, OpenFileThroughMachine(), &pending)) {
    WriteBestGameReplay();
    return true;
  }
  if (!pending.empty()) KeepBestGameReplayPending();
  machine_.ReportToPlayer("VESKA2: " + error, CannotSaveSettingsText(settingsPath_));
  return false;
}

void Game::SaveOnAbruptEnd() {
  machine_.OnAbruptEnd([this] {
    dialogs_.KeepWhatTheDialogHolds();
    WriteSettingsFile();
  });
}

void Game::SaveAsIfEnding() {
  dialogs_.KeepWhatTheDialogHoldsSoFar();
  WriteSettingsFile();
}

void Game::TakeInRecords(const Records& theirs) {
  if (dialogs_.Open() != OpenDialog::NewRecord) KeepBetterRecords(records_, theirs);
}

void Game::SaveSettingsAndExit() {
  // Status 0, or 1 when the file could not be written.
  const bool savedOk = WriteSettingsFile();
  timer_.Stop();
  screen_.LeaveGraphicsMode();
  machine_.Exit(savedOk ? 0 : 1);
}

}  // namespace veska
