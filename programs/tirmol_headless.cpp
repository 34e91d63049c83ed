// tirmol-headless: TIRMOL on the headless machine, driven by a script.
#include <memory>

#include "demo/queries.h"
#include "platform/headless/script_engine.h"
#include "platform/standard_streams.h"
#include "program_info.h"

// Connects the demo to the headless tool: the set-up callback builds it on the machine it
// receives, registers its queries with the script engine and leaves in `program` the call that
// runs it. main owns the demo, because `program` still refers to it after the callback has
// returned.
int main(int argc, char** argv) {
  platform::GuardStandardStreams();
  std::vector<std::string> args(argv + 1, argv + argc);
  std::unique_ptr<tirmol::WormDemo> demo;
  platform::HeadlessTool tool{
      "tirmol-headless", "TIRMOL", program_info::kVersion, program_info::kPrograms,
      [&](platform::HeadlessMachine& machine, const platform::HeadlessCommandLine&, platform::ScriptEngine& engine,
          std::function<void()>& program, std::function<int(int)>&, std::string&) {
        demo = std::make_unique<tirmol::WormDemo>(machine);
        engine.AddQueries(tirmol::DemoQueries(*demo));
        program = [&] { demo->Run(); };
        return true;
      }};
  return platform::RunHeadlessTool(args, true, tool);
}
