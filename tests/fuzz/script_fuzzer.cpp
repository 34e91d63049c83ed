// Arbitrary bytes as a runner's command line (the first line) and script
// (the rest): every line is either done or refused with a message, never a
// crash, an overflow or a hang, whatever the numbers in it.
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "platform/headless/script_engine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const size_t newline = input.find('\n');
  std::string error;
  auto cl = platform::ParseHeadlessCommandLine(platform::Words(input.substr(0, newline)), true, error);
  if (!cl) return 0;
  // A program that polls like the game; each pass takes a virtual minute,
  // so that even the longest waits end quickly.
  cl->machine.dir = "/nonexistent";
  cl->machine.idleStepMicros = 60'000'000;
  cl->machine.keyReadStepMicros = cl->frameMicros;
  platform::HeadlessMachine machine(cl->machine);
  std::ostringstream out, err;
  platform::ScriptEngine engine(machine, out, err);
  std::istringstream script(newline == std::string::npos ? std::string() : input.substr(newline + 1));
  engine.Run(script, [&machine] {
    while (true) {
      machine.ReadKey();
      machine.MouseRead();
      machine.MousePressInfo(platform::kLeft);
      machine.MouseReleaseInfo(platform::kLeft);
      machine.Idle();
    }
  });
  return 0;
}
