#include "platform/sdl/run_program.h"

#include <vector>

#include "platform/command_line.h"
#include "platform/sdl/sdl_machine.h"
#include "platform/standard_streams.h"

namespace platform {

int RunProgram(int argc, char** argv, const ProgramInfo& info, const std::function<void(Machine&)>& program) {
  WindowOptions options;
  const std::vector<Switch> switches{{"whole-pixels", &options.wholePixels}, {"from-menu", &options.messageBoxes}};
  if (auto status = HandleCommandLine({argv + 1, argv + argc}, info.name, info.usage, info.version, switches)) {
    return *status;
  }
  std::string error;
  auto machine = SdlMachine::Create(info.name, info.title, options, error);
  if (!machine) {
    WriteMessage(info.name + ": " + error);
    return 1;
  }
  try {
    program(*machine);
  } catch (const ProgramExit& e) {
    return e.status;
  }
  return 0;
}

}  // namespace platform
