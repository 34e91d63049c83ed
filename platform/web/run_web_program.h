#pragma once
// The whole of a program's main in the page: the page's --replay FILE, the
// program's run and its exit status.
#include <functional>
#include <string>
#include <vector>

#include "platform/replay_script.h"
#include "platform/web/web_machine.h"

namespace platform {

struct WebProgramInfo {
  std::string name;  // for messages and replays' headers
  std::string version;
  ReplayPrograms programs;  // whose replays are known
};

// Sets the run's program and version on `machine`; with --replay FILE in
// `args` (the page's ?replay=N: a kept best game, watched) plays that
// replay instead of the user's input, a bad one ending the run with one
// line and status 2 before the program starts. Then runs `program` until
// it ends, runs `ended`, tells the page (WebMachine::Ended) and returns the
// exit status.
int RunWebProgram(WebMachine& machine, const WebProgramInfo& info, const std::vector<std::string>& args,
                  const std::function<void()>& program, const std::function<void()>& ended);

}  // namespace platform
