// TIRMOL in a real window.
#include <string>
#include <vector>

#include "demo/worm.h"
#include "platform/sdl/run_program.h"
#include "platform/standard_streams.h"
#include "program_info.h"

// Runs the demo in a window. The argument list is copied, --watch is taken out of the copy and
// turned into a pace, and what remains goes to RunProgram with the program's description.
// RunProgram gives the callback its machine, on which the demo is built and run at that pace.
int main(int argc, char** argv) {
  platform::GuardStandardStreams();
  const platform::ProgramInfo info{
      "TIRMOL",
      program_info::kTirmolTitle,
      "Usage: TIRMOL [--watch] [--whole-pixels] [--from-menu] [--record FILE] | --help | --version\n"
      "A worm of coloured boxes on a 360x480 256-colour screen, with the frames\n"
      "per second in the corner. Any key ends it. See TIRMOL(6).\n"
      "  --watch         one frame for each picture the display shows, so that\n"
      "                  the worm can be followed\n"
      "  --whole-pixels  no smoothing of the enlarged picture (Ctrl+Alt+P)\n"
      "  --from-menu     show messages in a message box too\n"
      "  --record FILE   write the run to FILE as a replay for tirmol-headless\n",
      program_info::kVersion,
      "",
      false,
      true,
      {},
      program_info::kPrograms};
  // --watch is TIRMOL's own; the other arguments are the machine's.
  std::vector<char*> args(argv, argv + argc);
  auto pace = tirmol::WormDemo::Pace::kFree;
  // The walk starts past the program's name. erase returns the place of the argument that moved
  // into the gap, so the iterator is not advanced then and a second --watch right behind the first
  // is found too.
  for (auto it = args.begin() + 1; it != args.end();) {
    if (std::string(*it) != "--watch") {
      ++it;
      continue;
    }
    pace = tirmol::WormDemo::Pace::kOnePerPicture;
    it = args.erase(it);
  }
  // The count comes from args, since argc still includes a removed --watch.
  return platform::RunProgram(static_cast<int>(args.size()), args.data(), info,
                              [pace](platform::Machine& machine) { tirmol::WormDemo(machine, pace).Run(); });
}
