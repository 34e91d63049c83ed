// TIRMOL in a real window.
#include "demo/worm.h"
#include "platform/sdl/run_program.h"
#include "platform/standard_streams.h"
#include "program_info.h"

// Starts the demo as a windowed program: the fixed facts about it go into a ProgramInfo, and
// RunProgram gets these with the command line and a callback that plays the demo on the machine it
// is handed.
int main(int argc, char** argv) {
  platform::GuardStandardStreams();
  // The values are matched by position, so their order must follow ProgramInfo's own.
  const platform::ProgramInfo info{"TIRMOL",
                                   program_info::kTirmolTitle,
                                   "Usage: TIRMOL [--whole-pixels] [--from-menu] [--record FILE] | --help | --version\n"
                                   "A worm of coloured boxes on a 360x480 256-colour screen, with the frames\n"
                                   "per second in the corner. Any key ends it. See TIRMOL(6).\n"
                                   "  --whole-pixels  no smoothing of the enlarged picture (Ctrl+Alt+P)\n"
                                   "  --from-menu     show messages in a message box too\n"
                                   "  --record FILE   write the run to FILE as a replay for tirmol-headless\n",
                                   program_info::kVersion,
                                   "",
                                   false,
                                   true};
  // Run is [[noreturn]] and finishes through the machine's Exit(0), so the callback never comes
  // back by a normal return.
  return platform::RunProgram(argc, argv, info, [](platform::Machine& machine) { tirmol::WormDemo(machine).Run(); });
}
