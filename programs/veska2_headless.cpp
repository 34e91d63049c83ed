// veska2-headless: VESKA2 on the headless machine, driven by a script.
#include <fstream>
#include <iostream>
#include <memory>

#include "game/play/replay.h"
#include "game/queries.h"
#include "game/rawvf.h"
#include "platform/file.h"
#include "platform/headless/script_engine.h"
#include "platform/standard_streams.h"
#include "program_info.h"

// Runs a script or replay against the game without a window. The set-up callback checks the
// replay's game line, builds the game, registers its queries and leaves in `program` the call that
// runs it; with --rawvf it also leaves in `after` the export made from the finished game.
int main(int argc, char** argv) {
  platform::GuardStandardStreams();
  std::vector<std::string> args(argv + 1, argv + argc);
  std::unique_ptr<veska::Game> game;
  platform::HeadlessTool tool{
      "veska2-headless", "VESKA2", program_info::kVersion, program_info::kPrograms,
      [&](platform::HeadlessMachine& machine, const platform::HeadlessCommandLine& cl, platform::ScriptEngine& engine,
          std::function<void()>& program, std::function<int(int)>& after, std::string& error) {
        // An empty game line passes. One that is given must parse, and is refused before a game is
        // built.
        if (!machine.Info().game.empty() && !veska::ParseReplayedGame(machine.Info().game)) {
          error = "line 5: the game line names no board VESKA2 can have";
          return false;
        }
        game = std::make_unique<veska::Game>(machine);
        engine.AddQueries(veska::GameQueries(*game, machine));
        program = [&] { game->Run(); };
        if (const std::string out = cl.Option("--rawvf"); !out.empty()) {
          // Checked before the run, so that a path that cannot be written is reported without
          // playing the replay first.
          if (const std::string why = platform::NotAFileToWrite(out); !why.empty()) {
            error = "cannot write " + out + ": " + why;
            return false;
          }
          // `out` is copied because it is local to this if, which has ended when `after` is
          // called. A nonzero status is passed on and nothing is written.
          after = [&, out](int status) {
            if (status != 0) return status;
            std::string why;
            const auto text = veska::RawVfText(*game, machine, why);
            if (!text) {
              std::cerr << "veska2-headless: no RawVF export: " << why << '\n';
              return 2;
            }
            std::ofstream file(out, std::ios::binary | std::ios::trunc);
            file << *text;
            // Closing flushes the buffer, so a write that fails only then still shows in the
            // stream's state tested next.
            file.close();
            if (!file) {
              std::cerr << "veska2-headless: cannot write " << out << '\n';
              return 1;
            }
            return 0;
          };
        }
        return true;
      }};
  // --rawvf FILE: the replayed game's RawVF export, written to FILE.
  return platform::RunHeadlessTool(args, false, tool, {{"--rawvf", "FILE", true}});
}
