// Start-up and the only way out.
#include "game/display/icon.h"
#include "game/play/game.h"

namespace veska {

Game::Game(platform::Machine& m)
    : machine(m), screen(m), input(m), timer_(m), settingsPath(m.FilePath(kSettingsFileName)) {}

void Game::StartUp() {
  std::string error;
  saved_ = LoadSettings(settingsPath, error, OpenFileThroughMachine());
  if (!error.empty()) machine.Report("VESKA2: " + error);
  screen.EnterGraphicsMode();
  BuildPictures(screen, data, font, pictures);
  machine.SetIcon(kIconSize, kIconSize, IconArgb(pictures.IconPictures[0], machine.Screen16()));
  StopTimer();
  machine.RegisterPeriodic([this] { TimerTick(); }, 18);
  // Should the process have to end without coming back here (the display
  // connection lost), the settings and records are written all the same.
  machine.OnAbruptEnd([this] {
    KeepWhatTheDialogHolds();
    WriteSettingsFile();
  });
  PlaceWindow();
  NewGame();
  if (!machine.ReplayedGame().empty()) StartReplayedGame();
}

void Game::Run() {
  StartUp();
  while (true) {
    if (machine.QuitRequested()) SaveSettingsAndExit();
    MainLoopPass();
    machine.Idle();
  }
}

FileOpener Game::OpenFileThroughMachine() {
  return [this](platform::File& file, const std::string& path) { return machine.OpenFile(file, path); };
}

bool Game::WriteSettingsFile() {
  std::string error;
  if (SaveSettings(settingsPath, saved_, error, OpenFileThroughMachine())) return true;
  machine.Report("VESKA2: " + error);
  return false;
}

void Game::SaveSettingsAndExit() {
  const bool saved_ok = WriteSettingsFile();
  StopTimer();
  screen.LeaveGraphicsMode();
  machine.Exit(saved_ok ? 0 : 1);
}

}  // namespace veska
