// TIRMOL in a real window.
#include <iostream>

#include "demo/worm.h"
#include "platform/sdl/sdl_machine.h"

int main() {
  std::string error;
  auto machine = platform::SdlMachine::Create("TIRMOL", "TIRMOL", error);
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
