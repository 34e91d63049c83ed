// VESKA2 in a real window.
#include "game/play/game.h"
#include "platform/sdl/run_program.h"
#include "platform/standard_streams.h"
#include "program_info.h"

// Describes the game to RunProgram and gives it a callback that builds the game on the machine it
// receives and runs it. The game is a temporary of that callback, so it is gone when Run returns,
// before RunProgram does.
int main(int argc, char** argv) {
  platform::GuardStandardStreams();
  // The values are matched to ProgramInfo's fields by position. The two bools stand side by side,
  // so swapping them would still compile. The three .REP names must agree with those the usage
  // text promises.
  const platform::ProgramInfo info{
      "VESKA2",
      program_info::kVeska2Title,
      "Usage: VESKA2 [--whole-pixels] [--from-menu] [--record FILE | --replay FILE] | --help | --version\n"
      "A mine-clearing game with Portuguese texts, played with the mouse or the keys:\n"
      "the arrows move the pointer from cell to cell, Space or Enter opens the cell\n"
      "under it, F flags it or takes the flag away, F2 starts a new game.\n"
      "The settings and best times are kept in VESKA.CFG in the current folder\n"
      "(started from the desktop menu: in $XDG_DATA_HOME/veska2), and the replay\n"
      "of each level's best game beside it in VESKA-1.REP..VESKA-3.REP. See VESKA2(6).\n"
      "  --whole-pixels  scale the picture by whole numbers only (Ctrl+Alt+P)\n"
      "  --from-menu     show messages in a message box too\n"
      "  --record FILE   write the whole run to FILE as a replay\n"
      "  --replay FILE   play a replay in the window (Escape stops it)\n",
      program_info::kVersion,
      "VESKA.CFG",
      true,
      false,
      {"VESKA-1.REP", "VESKA-2.REP", "VESKA-3.REP"},
      program_info::kPrograms};
  return platform::RunProgram(argc, argv, info, [](platform::Machine& machine) { veska::Game(machine).Run(); });
}
