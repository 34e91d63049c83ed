// VESKA2 in a real window.
#include <iostream>

#include "game/play/game.h"
#include "platform/command_line.h"
#include "platform/sdl/sdl_machine.h"
#include "program_info.h"

namespace {
constexpr const char* kUsage =
    "Usage: VESKA2 [--help | --version]\n"
    "A mine-clearing game with Portuguese texts, played with the mouse.\n"
    "The settings and best times are kept in VESKA.CFG in the current folder\n"
    "(started from the desktop menu: in $XDG_DATA_HOME/veska2). See VESKA2(6).\n";
}  // namespace

int main(int argc, char** argv) {
  // argv + 1 leaves out the program's name. A returned status ends the program here, before a
  // window is created.
  if (auto status = platform::HandleCommandLine({argv + 1, argv + argc}, "VESKA2", kUsage, program_info::kVersion)) {
    return *status;
  }
  std::string error;
  auto machine = platform::SdlMachine::Create("VESKA2", program_info::kVeska2Title, error);
  if (!machine) {
    std::cerr << "VESKA2: " << error << '\n';
    return 1;
  }
  veska::Game game(*machine);
  // ProgramExit carries an exit status out of Run from any depth; returning it here still destroys
  // game and machine. When Run returns normally, main reaches its end, which means status 0.
  try {
    game.Run();
  } catch (const platform::ProgramExit& e) {
    return e.status;
  }
}
