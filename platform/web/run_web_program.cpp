#include "platform/web/run_web_program.h"

#include <utility>

#include "platform/replay_script.h"
#include "platform/web/whole_file.h"

// The page's build catches exceptions only in the functions its link
// settings name (cmake/web.cmake, WEB_EXCEPTIONS), and no cleanup runs on
// the way up from a throw: the program's end is caught here, by a C name.
extern "C" int veska_run_caught(const std::function<void()>* program) {
  try {
    (*program)();
  } catch (const platform::ProgramExit& e) {
    return e.status;
  }
  return 0;
}

namespace platform {

int RunWebProgram(WebMachine& machine, const WebProgramInfo& info, const std::vector<std::string>& args,
                  const std::function<void()>& program, const std::function<void()>& ended) {
  Machine::RunInfo run = machine.Info();
  run.program = info.name;
  run.version = info.version;
  machine.SetRunInfo(run);
  if (args.size() == 2 && args[0] == "--replay") {
    const std::vector<uint8_t> bytes = ReadWholeFile(args[1]);
    std::string text(bytes.begin(), bytes.end());
    std::string error;
    const auto replay = ReadReplay(std::move(text), info.programs, info.name, info.version, error);
    if (!replay) {
      machine.Report(info.name + ": " + args[1] + ": " + error);
      machine.Ended(2);
      return 2;
    }
    machine.PlayReplay(*replay);
  }
  const int status = veska_run_caught(&program);
  if (ended) ended();
  machine.Ended(status);
  return status;
}

}  // namespace platform
