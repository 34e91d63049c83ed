// The menu's two dialog commands and the record check: each makes its
// dialog, has the dialog loop run it and writes the settings file when the
// dialog kept something for it.
#include "game/dialogs/best_times_dialog.h"
#include "game/dialogs/new_record_dialog.h"
#include "game/dialogs/settings_dialog.h"
#include "game/play/game.h"

namespace veska {

bool Game::SettingsCommand() {
  SettingsDialog dialog(settings_, geometry_);
  if (dialogs_.Run(dialog)) WriteSettingsFile();
  // The drag outline's bars are made again at the next new game, and the
  // desktop cleared with them.
  loop_.dragBarsReady = false;
  if (dialog.Changed()) {
    NewGame();
    return true;
  }
  input_.MouseShow();
  return false;
}

void Game::BestTimesCommand() {
  BestTimesDialog dialog(records_);
  if (dialogs_.Run(dialog)) WriteSettingsFile();
}

void Game::CheckRecord() {
  if (board_.State() != GameState::Won || settings_.level < kEasy || settings_.level > kHard) return;
  int16_t& best = records_.bestTime[static_cast<size_t>(settings_.level)];
  if (best <= timer_.ElapsedSeconds()) return;
  best = static_cast<int16_t>(timer_.ElapsedSeconds());
  setARecord_ = true;
  TakeBestGameReplay();
  NewRecordDialog dialog(records_, settings_.level, timer_.ElapsedSeconds(), recordName_);
  if (dialogs_.Run(dialog)) WriteSettingsFile();
}

}  // namespace veska
