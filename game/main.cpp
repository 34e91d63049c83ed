// VESKA2 in a real window.
#include <iostream>

#include "game/play/game.h"
#include "platform/sdl/sdl_machine.h"

int main() {
  std::string error;
  auto machine = platform::SdlMachine::Create("VESKA2", "VESKA2", error);
  if (!machine) {
    std::cerr << "VESKA2: " << error << '\n';
    return 1;
  }
  veska::Game game(*machine);
  try {
    game.Run();
  } catch (const platform::ProgramExit& e) {
    return e.status;
  }
}
