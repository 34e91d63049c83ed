// Start-up and the only way out.
#include "game/play/game.h"

namespace veska {

Game::Game(platform::Machine& m)
    : machine(m), screen(m), input(m), settingsPath(m.FilePath(kSettingsFileName)) {}

void Game::StartUp() {
  std::string error;
  saved = LoadSettings(settingsPath, error);
  if (!error.empty()) machine.Report("VESKA2: " + error);
  screen.EnterGraphicsMode();
  BuildPictures(screen, data, font, pictures);
  TimerOff();
  timerRunning = 0;
  machine.RegisterPeriodic([this] { TimerTick(); }, 18);
  PlaceWindow();
  NewGame();
}

void Game::Run() {
  StartUp();
  while (true) {
    if (machine.QuitRequested()) SaveSettingsAndExit();
    MainLoopPass();
    machine.Idle();
  }
}

void Game::SaveSettingsAndExit() {
  std::string error;
  const bool saved_ok = SaveSettings(settingsPath, saved, error);
  if (!saved_ok) machine.Report("VESKA2: " + error);
  TimerOff();
  screen.LeaveGraphicsMode();
  machine.Exit(saved_ok ? 0 : 1);
}

}  // namespace veska
