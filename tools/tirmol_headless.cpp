// tirmol-headless: TIRMOL on the headless machine, driven by a script.
#include "demo/worm.h"
#include "platform/headless/script_engine.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::unique_ptr<tirmol::WormDemo> demo;
  return platform::RunHeadlessTool(
      args, true, "tirmol-headless",
      [&](platform::HeadlessMachine& machine, const platform::HeadlessCommandLine&, platform::ScriptEngine& engine,
          std::function<void()>& program) {
        demo = std::make_unique<tirmol::WormDemo>(machine);
        engine.AddQueries([&](const std::string& c, const std::string& rest, std::ostream& out, std::string& error) {
          if (c != "state") return false;
          if (rest.find_first_not_of(" \t\r") != std::string::npos) error = "state takes nothing";
          const tirmol::WormDemo& d = *demo;
          out << "frameCount=" << d.frameCount << " shownRate=" << d.shownRate << " wormLength=" << d.wormLength
              << " wormGrowing=" << d.wormGrowing << " headX=" << d.wormX[static_cast<size_t>(d.wormLength)]
              << " headY=" << d.wormY[static_cast<size_t>(d.wormLength)] << '\n';
          return true;
        });
        program = [&] { demo->Run(); };
      });
}
