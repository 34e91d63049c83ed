// Start-up and the main loop's frame.
#include "game/display/icon.h"
#include "game/play/game.h"
#include "game/play/player_messages.h"

namespace veska {

Game::Game(platform::Machine& m)
    : machine_(m),
      screen_(m),
      input_(m),
      timer_(m),
      button_(input_),
      dialogs_(m, screen_, input_, font_, pictures_, timer_, button_,
               {[this](bool active) { view_.DrawTitleBar(active); }, [this] { TimerTick(); },
                [this] { SaveSettingsAndExit(); }}),
      settingsPath_(m.FilePath(kSettingsFileName)) {}

void Game::StartUp() {
  std::string error;
  // A failed load does not stop the start: LoadSettings still returns a usable state, and the
  // error only leads to a message.
  saved_ = LoadSettings(settingsPath_, error, OpenFileThroughMachine());
  if (!error.empty()) machine_.ReportToPlayer("VESKA2: " + error, CannotReadSettingsText(settingsPath_));
  PlacePendingReplays();
  screen_.EnterGraphicsMode();
  BuildPictures(screen_, data_, font_, pictures_);
  machine_.SetIcon(kIconSize, kIconSize, IconArgb(pictures_.IconPictures[0], machine_.Screen16()));
  timer_.Stop();
  machine_.RegisterPeriodic([this] { TimerTick(); }, 18);
  // This comes after the load because an abrupt end writes saved_, which before then holds nothing
  // read from the file.
  SaveOnAbruptEnd();
  PlaceWindow();
  NewGame();
  if (!machine_.Info().game.empty()) StartReplayedGame();
}

// The loop has no exit of its own: it ends inside SaveSettingsAndExit, so machine_.Exit must not
// return here (the web build's main catches a ProgramExit).
void Game::Run() {
  StartUp();
  while (true) {
    if (machine_.QuitRequested()) SaveSettingsAndExit();
    MainLoopPass();
    machine_.Idle();
  }
}

}  // namespace veska
