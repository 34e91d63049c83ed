// Arbitrary bytes as a runner's command line (the first line) and script
// (the rest): every line is either done or refused with a message, never a
// crash, an overflow or a hang, whatever the numbers in it and whatever the
// lengths of the lines and of the input. A script that starts like a
// replay is read and checked as one first, header and all.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "platform/headless/script_engine.h"
#include "program_info.h"

namespace {

// The last byte of the input says how to stretch it, so that lines of
// every length reach the runner whatever the fuzzer's own size limit:
// bit 0, a line of about the longest length the runner takes (some bytes
// below to some above) before the script; bit 1, a line of up to 64 KB;
// bit 2, the script's last newline taken away.
std::string Stretched(std::string script, uint8_t how) {
  constexpr size_t kLongest = platform::ScriptLines::kMaxLineBytes;
  const size_t around = kLongest - 8 + (how >> 4);  // kLongest - 8 .. kLongest + 7
  if (how & 1) script = "echo " + std::string(around - 5, 'e') + "\n" + script;
  if (how & 2) script = "# " + std::string(static_cast<size_t>(how) * 257, '#') + "\n" + script;
  if ((how & 4) && !script.empty() && script.back() == '\n') script.pop_back();
  return script;
}

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string input(reinterpret_cast<const char*>(data), size - 1);
  const size_t newline = input.find('\n');
  std::string error;
  auto cl = platform::ParseHeadlessCommandLine(platform::Words(input.substr(0, newline)), true, error);
  if (!cl) return 0;
  // A program that polls like the game; each pass takes a virtual minute,
  // so that even the longest waits end quickly.
  cl->machine.dir = "/nonexistent";
  cl->machine.idleStepMicros = 60'000'000;
  cl->machine.keyReadStepMicros = cl->frameMicros;
  const std::string text =
      Stretched(newline == std::string::npos ? std::string() : input.substr(newline + 1), data[size - 1]);
  if (const platform::ReplayProgram* program = platform::ReplayOf(text, program_info::kPrograms)) {
    if (!platform::PrepareReplay(text, program_info::kPrograms, std::string(program->name), "1.0.0", *cl, error))
      return 0;
  }
  platform::HeadlessMachine machine(cl->machine);
  std::ostringstream out, err;
  platform::ScriptEngine engine(machine, out, err, program_info::kPrograms);
  // The PNG is made, but no file of the fuzzer's naming is written.
  engine.WriteShotsTo("/dev/null");
  std::istringstream script(text);
  const int status = engine.Run(script, [&machine] {
    while (true) {
      machine.ReadKey();
      machine.MouseRead();
      machine.MousePressInfo(platform::kLeft);
      machine.MouseReleaseInfo(platform::kLeft);
      machine.Idle();
    }
  });
  // Done, or refused with the line's number; nothing echoed is longer than
  // a line may be.
  Check(status == 0 || (status == 2 && err.str().rfind("line ", 0) == 0));
  std::istringstream echoed(out.str());
  for (std::string line; std::getline(echoed, line);) Check(line.size() <= platform::ScriptLines::kMaxLineBytes);
  return 0;
}
