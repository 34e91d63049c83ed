#pragma once
// The whole of a program's main on the real machine: the command line, the
// window, the program's run and its exit status.
#include <functional>
#include <string>
#include <vector>

#include "platform/machine.h"
#include "platform/replay_script.h"

namespace platform {

struct ProgramInfo {
  std::string name;   // for messages and --version
  std::string title;  // of the window
  std::string usage;  // what --help prints
  std::string version;
  // The file a recording keeps as the run found it, and a replay gets a
  // copy of ("" none); whether --replay is offered; whether the program
  // runs by frames (it never idles), which recordings then count.
  std::string file;
  bool replays = false;
  bool frames = false;
  // The other files the program writes beside `file`: no recording may
  // take their names.
  std::vector<std::string> alsoWrites;
  // The programs whose replays are known, to tell another program's
  // replay from one of this one's.
  ReplayPrograms programs;
};

// Handles --help and --version (status 0) or a wrong argument (status 2);
// takes the window's switches (--whole-pixels, --from-menu: see
// WindowOptions); otherwise opens the window (status 1 when there is no
// display) and runs `program` on the machine until it ends, returning its
// exit status. With --record FILE the run's input goes to FILE as a replay
// as it comes, in a file beside it that takes its name at the end (FILE
// may not be one of the program's own files); with --replay FILE the replay is played in the window
// instead of the user's input (a bad replay: one line and status 2, before
// anything opens), the program's files kept in a folder of their own that
// goes at the end.
int RunProgram(int argc, char** argv, const ProgramInfo& info, const std::function<void(Machine&)>& program);

}  // namespace platform
