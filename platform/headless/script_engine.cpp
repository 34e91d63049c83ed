#include "platform/headless/script_engine.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <map>
#include <sstream>

#include "platform/cp437.h"
#include "platform/headless/png_writer.h"

namespace platform {

namespace {

std::optional<long long> ParseInt(const std::string& s) {
  long long v = 0;
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, v);
  if (ec != std::errc() || p != end || s.empty()) return std::nullopt;
  return v;
}

std::string Trim(const std::string& s) {
  const auto a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return {};
  const auto b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

// The longest `wait` and --frame-us: a day of virtual time, far more than
// any test needs and far from overflowing the clock.
constexpr long long kMaxWaitMillis = 86'400'000;
constexpr long long kMaxFrameMicros = 86'400'000'000;
// The most frames one script may ask a frame-paced program for: a day at
// the default --frame-us of 1000 is 86 400 000.
constexpr int64_t kMaxScriptFrames = 100'000'000;

// A line as it goes into a message: long ones shortened.
std::string Shown(const std::string& line) {
  constexpr size_t kMost = 80;
  return line.size() <= kMost ? line : line.substr(0, kMost - 3) + "...";
}

std::optional<int> ButtonByName(const std::string& name) {
  if (name == "left") return kLeft;
  if (name == "right") return kRight;
  if (name == "middle") return kMiddle;
  return std::nullopt;
}

}  // namespace

std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  std::string w;
  while (in >> w) words.push_back(w);
  return words;
}

std::optional<std::string> KeyByName(const std::string& name) {
  static const std::map<std::string, std::string> kNames = {
      {"enter", OrdinaryKey(kEnter)},
      {"esc", OrdinaryKey(kEscape)},
      {"tab", OrdinaryKey(kTab)},
      {"backspace", OrdinaryKey(kBackspace)},
      {"shift+tab", ExtendedKey(kScanShiftTab)},
      {"up", ExtendedKey(kScanUp)},
      {"down", ExtendedKey(kScanDown)},
      {"left", ExtendedKey(kScanLeft)},
      {"right", ExtendedKey(kScanRight)},
      {"home", ExtendedKey(kScanHome)},
      {"end", ExtendedKey(kScanEnd)},
      {"pgup", ExtendedKey(kScanPgUp)},
      {"pgdn", ExtendedKey(kScanPgDn)},
      {"ins", ExtendedKey(kScanIns)},
      {"del", ExtendedKey(kScanDel)},
      {"f11", ExtendedKey(kScanF11)},
      {"f12", ExtendedKey(kScanF12)},
      {"shift", ""},
      {"ctrl", ""},
      {"alt", ""},
  };
  if (auto it = kNames.find(name); it != kNames.end()) return it->second;
  if (name.size() >= 2 && name[0] == 'f') {
    if (auto n = ParseInt(name.substr(1)); n && *n >= 1 && *n <= 10) {
      return ExtendedKey(static_cast<uint8_t>(kScanF1 + *n - 1));
    }
  }
  if (auto n = ParseInt(name); n && *n >= 1 && *n <= 255) return OrdinaryKey(static_cast<uint8_t>(*n));
  return std::nullopt;
}

std::optional<int64_t> ParseTimeOfDay(const std::string& text) {
  int h = 0, m = 0;
  double s = 0;
  char c1 = 0, c2 = 0;
  std::istringstream in(text);
  if (!(in >> h >> c1 >> m >> c2 >> s) || c1 != ':' || c2 != ':' || !in.eof()) return std::nullopt;
  if (text.size() < 8 || h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s >= 60) return std::nullopt;
  return (static_cast<int64_t>(h) * 3600 + m * 60) * 1'000'000 + static_cast<int64_t>(s * 1e6 + 0.5);
}

std::optional<HeadlessCommandLine> ParseHeadlessCommandLine(const std::vector<std::string>& args, bool allowFrame,
                                                            std::string& error) {
  HeadlessCommandLine cl;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool hasValue = i + 1 < args.size();
    if (a == "--dir" && hasValue) {
      cl.machine.dir = args[++i];
    } else if (a == "--time" && hasValue) {
      auto t = ParseTimeOfDay(args[++i]);
      if (!t) {
        error = "bad --time '" + Shown(args[i]) + "' (want HH:MM:SS[.ss])";
        return std::nullopt;
      }
      cl.machine.startMicros = *t;
    } else if (allowFrame && a == "--frame-us" && hasValue) {
      auto n = ParseInt(args[++i]);
      if (!n || *n < 1 || *n > kMaxFrameMicros) {
        error = "bad --frame-us '" + Shown(args[i]) + "' (want a whole number of microseconds from 1 to " +
                std::to_string(kMaxFrameMicros) + ", a day)";
        return std::nullopt;
      }
      cl.frameMicros = *n;
    } else if (!a.empty() && a[0] != '-' && cl.script.empty()) {
      cl.script = a;
    } else {
      error = "unknown or incomplete argument '" + Shown(a) + "'";
      return std::nullopt;
    }
  }
  return cl;
}

ScriptEngine::ScriptEngine(HeadlessMachine& machine, std::ostream& out, std::ostream& err)
    : machine_(machine), out_(out), err_(err) {}

void ScriptEngine::Start(std::function<void()> program) { machine_.StartProgram(std::move(program)); }

int ScriptEngine::Run(std::istream& script, std::function<void()> program) {
  ScriptLines lines(ScriptLines::FromStream(script));
  return Run(lines, std::move(program));
}

int ScriptEngine::Run(ScriptLines& lines, std::function<void()> program) {
  Start(std::move(program));
  std::string line;
  while (!Ended()) {
    std::string error;
    switch (lines.Next(line)) {
      case ScriptLines::Result::kEnd: return Finish(0);
      case ScriptLines::Result::kLine:
        if (Execute(line, error)) continue;
        break;
      case ScriptLines::Result::kTooLong:
        error = "longer than " + std::to_string(ScriptLines::kMaxLineBytes) + " bytes";
        break;
      case ScriptLines::Result::kNoNewline:
        // Cut off, perhaps: "wait 1" may be the start of "wait 1000".
        error = "the script ends inside this line (no newline after it), which is not run";
        break;
      case ScriptLines::Result::kReadError: error = "cannot read the script: " + lines.Error(); break;
    }
    err_ << "line " << lines.Number() << ": " << error << ": " << Shown(line) << '\n';
    return Finish(2);
  }
  return Finish(0);
}

int ScriptEngine::Finish(int status) {
  if (machine_.ProgramEnded()) {
    if (!machine_.Failure().empty()) {
      err_ << "the program failed: " << machine_.Failure() << '\n';
      return 3;
    }
    out_ << "exit " << machine_.ExitStatus() << '\n';
    out_.flush();
    return 0;
  }
  machine_.PowerOff();
  out_.flush();
  return status;
}

bool ScriptEngine::Execute(const std::string& raw, std::string& error) {
  std::string line = raw;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  const std::string trimmed = Trim(line);
  if (trimmed.empty() || trimmed[0] == '#') return true;
  const auto space = trimmed.find_first_of(" \t");
  const std::string command = trimmed.substr(0, space);
  // The rest of the raw line after the command and one separator, blanks
  // kept: `type` takes it as it stands.
  const size_t after = line.find_first_not_of(" \t\r") + command.size();
  const std::string rest = after < line.size() ? line.substr(after + 1) : "";
  const std::vector<std::string> args = Words(rest);
  HeadlessMachine& m = machine_;

  auto ints = [&](size_t n, std::vector<long long>& v) {
    if (args.size() != n) return false;
    for (const auto& a : args) {
      auto x = ParseInt(a);
      if (!x) return false;
      v.push_back(*x);
    }
    return true;
  };

  std::vector<long long> v;
  if (command == "move") {
    if (!ints(2, v)) return error = "move wants X Y", false;
    m.FeedMove(static_cast<int>(std::clamp<long long>(v[0], -1, 100000)),
               static_cast<int>(std::clamp<long long>(v[1], -1, 100000)));
  } else if (command == "press" || command == "release") {
    auto b = args.size() == 1 ? ButtonByName(args[0]) : std::nullopt;
    if (!b) return error = command + " wants left, right or middle", false;
    m.FeedButton(*b, command == "press");
  } else if (command == "key") {
    auto k = args.size() == 1 ? KeyByName(args[0]) : std::nullopt;
    if (!k) return error = "unknown key", false;
    if (!k->empty()) m.FeedKey(*k);
  } else if (command == "type") {
    for (char c : Utf8ToCp437(rest)) m.FeedKey(std::string(1, c));
  } else if (command == "close") {
    if (!args.empty()) return error = "close takes nothing", false;
    m.RequestQuit();
  } else if (command == "wait") {
    if (!ints(1, v) || v[0] < 0 || v[0] > kMaxWaitMillis) {
      return error =
                 "wait wants a whole number of milliseconds from 0 to " + std::to_string(kMaxWaitMillis) + " (a day)",
             false;
    }
    // A program that runs one frame per step of virtual time does real
    // work for every one: the frames a script asks for are bounded.
    if (const int64_t frame = machine_.FrameMicros(); frame > 0) {
      const int64_t frames = v[0] * 1000 / frame;
      if (frames > kMaxScriptFrames - frames_) {
        return error = "the script asks for more than " + std::to_string(kMaxScriptFrames) +
                       " frames in all (the waits' virtual time / --frame-us)",
               false;
      }
      frames_ += frames;
    }
    machine_.RunUntil(machine_.NowMicros() + static_cast<int64_t>(v[0]) * 1000);
  } else if (command == "echo") {
    out_ << rest << '\n';
  } else {
    return Query(command, rest, error);
  }
  return true;
}

bool ScriptEngine::Query(const std::string& command, const std::string& rest, std::string& error) {
  const std::vector<std::string> args = Words(rest);
  const bool wide = machine_.Mode() == VideoMode::Graphics360x480x256;
  const int width = wide ? Vga256::kWidth : Vga16::kWidth;
  const int height = wide ? Vga256::kHeight : Vga16::kHeight;
  auto arg = [&](size_t i, long long lo, long long hi) -> std::optional<long long> {
    auto x = i < args.size() ? ParseInt(args[i]) : std::nullopt;
    if (!x || *x < lo || *x > hi) return std::nullopt;
    return x;
  };
  if (command == "pixel") {
    auto x = arg(0, 0, width - 1), y = arg(1, 0, height - 1);
    if (!x || !y || args.size() != 2) return error = "pixel wants X Y on the screen", false;
    const int value = wide ? machine_.Screen256().Get(static_cast<int>(*x), static_cast<int>(*y))
                           : machine_.Screen16().Get(static_cast<int>(*x), static_cast<int>(*y));
    out_ << value << '\n';
  } else if (command == "palette") {
    auto i = arg(0, 0, wide ? 255 : 15);
    if (!i || args.size() != 1) return error = "palette wants an entry number", false;
    const Rgb6 c =
        wide ? machine_.Screen256().Palette(static_cast<int>(*i)) : machine_.Screen16().Palette(static_cast<int>(*i));
    out_ << int{c.r} << ' ' << int{c.g} << ' ' << int{c.b} << '\n';
  } else if (command == "shot") {
    if (args.size() != 1) return error = "shot wants a file name", false;
    int w = 0, h = 0;
    const auto rgb = ScreenRgb(machine_, w, h);
    std::string why;
    if (!WritePng(args[0], w, h, rgb, why)) return error = why, false;
  } else if (command == "tones") {
    if (!args.empty()) return error = "tones takes nothing", false;
    for (const ToneRecord& t : machine_.Tones()) {
      char buf[64];
      std::snprintf(buf, sizeof buf, "%d %g", t.frequencyHz, t.ticks);
      out_ << buf << '\n';
    }
    out_ << "end\n";
  } else if (command == "time") {
    if (!args.empty()) return error = "time takes nothing", false;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(machine_.GetClock().TimeOfDay()));
    out_ << buf << '\n';
  } else {
    for (auto& q : queries_) {
      if (q(command, rest, out_, error)) return error.empty();
    }
    error = "unknown command";
    return false;
  }
  return true;
}

int RunHeadlessTool(const std::vector<std::string>& args, bool allowFrame, const std::string& name,
                    const std::function<void(HeadlessMachine&, const HeadlessCommandLine&, ScriptEngine&,
                                             std::function<void()>&)>& setup) {
  std::string error;
  auto cl = ParseHeadlessCommandLine(args, allowFrame, error);
  if (!cl) {
    std::cerr << name << ": " << error << '\n'
              << "usage: " << name << " [--dir DIR] [--time HH:MM:SS[.ss]]" << (allowFrame ? " [--frame-us N]" : "")
              << " [SCRIPT]\n";
    return 2;
  }
  int fd = 0;  // standard input
  if (!cl->script.empty()) {
    std::error_code ec;
    if (std::filesystem::is_directory(cl->script, ec)) {
      std::cerr << name << ": the script " << cl->script << " is a folder, not a file\n";
      return 2;
    }
    fd = ::open(cl->script.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      std::cerr << name << ": cannot open the script " << cl->script << ": " << std::strerror(errno) << '\n';
      return 2;
    }
  }
  if (allowFrame) cl->machine.keyReadStepMicros = cl->frameMicros;
  cl->machine.skipIdleSpans = true;
  HeadlessMachine machine(cl->machine);
  ScriptEngine engine(machine, std::cout, std::cerr);
  std::function<void()> program;
  setup(machine, *cl, engine, program);
  ScriptLines lines(ScriptLines::FromDescriptor(fd));
  const int status = engine.Run(lines, program);
  if (fd != 0) ::close(fd);
  return status;
}

}  // namespace platform
