// tirmol-headless: TIRMOL on the headless machine, driven by a script.
#include <memory>

#include "platform/headless/script_engine.h"
#include "platform/standard_streams.h"
#include "tools/queries.h"

// Hands the arguments after the program name to the shared headless runner, with a callback that
// builds the demo on the runner's machine, adds its queries to the script engine and sets what to
// run.
int main(int argc, char** argv) {
  platform::GuardStandardStreams();
  std::vector<std::string> args(argv + 1, argv + argc);
  // Lives outside the callback because `program` still uses the demo after the callback has
  // returned.
  std::unique_ptr<tirmol::WormDemo> demo;
  return platform::RunHeadlessTool(args, true, "tirmol-headless",
                                   [&](platform::HeadlessMachine& machine, const platform::HeadlessCommandLine&,
                                       platform::ScriptEngine& engine, std::function<void()>& program) {
                                     demo = std::make_unique<tirmol::WormDemo>(machine);
                                     engine.AddQueries(tools::TirmolQueries(*demo));
                                     program = [&] { demo->Run(); };
                                   });
}
