#pragma once
// The whole of a program's main on the real machine: the command line, the
// window, the program's run and its exit status.
#include <functional>
#include <string>

#include "platform/machine.h"

namespace platform {

struct ProgramInfo {
  std::string name;   // for messages and --version
  std::string title;  // of the window
  std::string usage;  // what --help prints
  std::string version;
};

// Handles --help and --version (status 0) or a wrong argument (status 2);
// takes the window's switches (--whole-pixels, --from-menu: see
// WindowOptions); otherwise opens the window (status 1 when there is no display) and runs
// `program` on the machine until it ends, returning its exit status.
int RunProgram(int argc, char** argv, const ProgramInfo& info, const std::function<void(Machine&)>& program);

}  // namespace platform
