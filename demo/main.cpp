// TIRMOL in a real window.
#include <iostream>

#include "demo/worm.h"
#include "platform/command_line.h"
#include "platform/sdl/sdl_machine.h"
#include "program_info.h"

namespace {
constexpr const char* kUsage =
    "Usage: TIRMOL [--help | --version]\n"
    "A worm of coloured boxes on a 360x480 256-colour screen, with the frames\n"
    "per second in the corner. Any key ends it. See TIRMOL(6).\n";
}  // namespace

int main(int argc, char** argv) {
  if (auto status = platform::HandleCommandLine({argv + 1, argv + argc}, "TIRMOL", kUsage, program_info::kVersion)) {
    return *status;
  }
  std::string error;
  auto machine = platform::SdlMachine::Create("TIRMOL", program_info::kTirmolTitle, error);
  if (!machine) {
    std::cerr << "TIRMOL: " << error << '\n';
    return 1;
  }
  tirmol::WormDemo demo(*machine);
  try {
    demo.Run();
  } catch (const platform::ProgramExit& e) {
    return e.status;
  }
}
