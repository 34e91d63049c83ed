// veska2-headless: VESKA2 on the headless machine, driven by a script.
#include <memory>

#include "platform/headless/script_engine.h"
#include "platform/standard_streams.h"
#include "tools/queries.h"

// Passes the shared headless runner a callback that builds the game on the runner's machine,
// connects its queries to the script engine and leaves the call to Run in `program` for the runner
// to start.
int main(int argc, char** argv) {
  platform::GuardStandardStreams();
  std::vector<std::string> args(argv + 1, argv + argc);
  std::unique_ptr<veska::Game> game;
  return platform::RunHeadlessTool(args, false, "veska2-headless",
                                   [&](platform::HeadlessMachine& machine, const platform::HeadlessCommandLine&,
                                       platform::ScriptEngine& engine, std::function<void()>& program) {
                                     game = std::make_unique<veska::Game>(machine);
                                     // The game must exist by now: the pointer starts out null and
                                     // is dereferenced here.
                                     engine.AddQueries(tools::VeskaQueries(*game, machine));
                                     program = [&] { game->Run(); };
                                   });
}
