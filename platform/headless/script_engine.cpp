#include "platform/headless/script_engine.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>

#include "platform/cp437.h"
#include "platform/file.h"
#include "platform/headless/png_writer.h"
#include "platform/key_names.h"
#include "platform/replay_script.h"

namespace platform {

std::optional<HeadlessCommandLine> ParseHeadlessCommandLine(const std::vector<std::string>& args, bool allowFrame,
                                                            const std::vector<HeadlessOption>& options,
                                                            std::string& error) {
  HeadlessCommandLine cl;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool hasValue = i + 1 < args.size();
    const bool own = std::any_of(options.begin(), options.end(), [&a](const HeadlessOption& o) { return o.name == a; });
    if (!allowFrame && a == "--dir" && hasValue) {
      cl.machine.dir = args[++i];
    } else if (a == "--time" && hasValue) {
      auto t = ParseTimeOfDay(args[++i]);
      if (!t) {
        error = "bad --time '" + Shown(args[i]) + "' (want HH:MM:SS[.ss])";
        return std::nullopt;
      }
      cl.machine.startMicros = *t;
      cl.timeGiven = true;
    } else if (allowFrame && a == "--frame-us" && hasValue) {
      auto n = ParseInt(args[++i]);
      if (!n || *n < 1 || *n > kMaxFrameMicros) {
        error = "bad --frame-us '" + Shown(args[i]) + "' (want a whole number of microseconds from 1 to " +
                std::to_string(kMaxFrameMicros) + ", a day)";
        return std::nullopt;
      }
      cl.frameMicros = *n;
    } else if (own && hasValue) {
      cl.options[a] = args[++i];
    } else if (!a.empty() && a[0] != '-' && cl.script.empty()) {
      cl.script = a;
    } else {
      error = "unknown or incomplete argument '" + Shown(a) + "'";
      return std::nullopt;
    }
  }
  return cl;
}

ScriptEngine::ScriptEngine(HeadlessMachine& machine, std::ostream& out, std::ostream& err, ReplayPrograms programs)
    : machine_(machine), out_(out), err_(err), programs_(programs) {}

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
        // Each answer goes out before the next line is read: whoever feeds
        // the script through a pipe may wait for it before writing more.
        if (Execute(line, error)) {
          if (!SendAnswers()) return Finish(1);
          continue;
        }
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
    status = 0;
  } else {
    machine_.PowerOff();
  }
  if (SendAnswers()) return status;
  // Answers lost (a full disk, a reader gone) are said, never passed over.
  err_ << "cannot write the answers: " << outputError_ << '\n';
  return 1;
}

bool ScriptEngine::SendAnswers() {
  errno = 0;
  if (out_.flush()) return true;
  if (outputError_.empty()) outputError_ = errno != 0 ? std::strerror(errno) : "the output refused them";
  return false;
}

bool ScriptEngine::Execute(const std::string& raw, std::string& error) {
  ScriptLine line;
  if (!ParseScriptLine(raw, line, error)) return false;
  HeadlessMachine& m = machine_;
  switch (line.kind) {
    case ScriptLine::Kind::Nothing: break;
    case ScriptLine::Kind::Move: m.FeedMove(line.x, line.y); break;
    case ScriptLine::Kind::Button: m.FeedButton(line.button, line.down); break;
    case ScriptLine::Kind::Keys:
      for (const std::string& k : line.keys) m.FeedKey(k);
      break;
    case ScriptLine::Kind::Close: m.RequestQuit(); break;
    case ScriptLine::Kind::Wait:
      // A program that runs one frame per step of virtual time does real
      // work for every one: the frames a script asks for are bounded.
      if (m.FrameMicros() > 0 && !CountFrames(line.micros / m.FrameMicros(), error)) return false;
      m.RunUntil(m.NowMicros() + line.micros);
      break;
    case ScriptLine::Kind::Frames:
      if (!m.PacesByFrames()) {
        const std::string names = ByFramesNames(programs_);
        return error = "frames is for a program that runs by frames" + (names.empty() ? "" : " (" + names + ")"), false;
      }
      if (!CountFrames(line.count, error)) return false;
      m.RunFrames(line.count, line.micros);
      break;
    case ScriptLine::Kind::Other:
      if (line.command == "echo") {
        out_ << line.rest << '\n';
        break;
      }
      return Query(line.command, line.rest, error);
  }
  return true;
}

// Waits and frames draw on one total for the whole run. The test subtracts from the limit instead
// of adding to frames_, so a huge request cannot overflow the sum, and a refused request leaves
// the total as it was.
bool ScriptEngine::CountFrames(int64_t frames, std::string& error) {
  if (frames > kMaxScriptFrames - frames_) {
    error = "the script asks for more than " + std::to_string(kMaxScriptFrames) + " frames in all";
    return false;
  }
  frames_ += frames;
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
    if (shotFolder_ && shotPath_.empty()) {
      if (!IsShotName(args[0])) return error = kShotNameFault, false;
      if (!WritePngReplacing(*shotFolder_, args[0], w, h, rgb, why)) return error = why, false;
    } else if (!WritePng(shotPath_.empty() ? args[0] : shotPath_, w, h, rgb, why)) {
      return error = why, false;
    }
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
      std::string answer;
      const bool known = q(command, rest, answer, error);
      out_ << answer;
      if (known) return error.empty();
    }
    error = "unknown command";
    return false;
  }
  return true;
}

std::optional<Replay> PrepareReplay(std::string script, ReplayPrograms programs, const std::string& program,
                                    const std::string& version, HeadlessCommandLine& cl, std::string& error) {
  if (cl.timeGiven) {
    error = "a replay sets its own start time: leave out --time";
    return std::nullopt;
  }
  auto replay = ReadReplay(std::move(script), programs, program, version, error);
  if (!replay) return std::nullopt;
  cl.machine.startMicros = replay->header.startMicros;
  return replay;
}

namespace {

// Opens the script named on the command line, or gives standard input when
// none is named; -1 (after a message) when it cannot be read.
int OpenScript(const std::string& name, const std::string& script) {
  if (script.empty()) return 0;  // standard input
  // A named script is a regular file: a named pipe would hold the runner
  // until something writes to it (standard input may be a pipe).
  std::string why;
  const int fd = OpenRegularFileForReading(script, why);
  if (fd < 0) std::cerr << name << ": cannot open the script " << script << ": " << why << '\n';
  return fd;
}

// The script's first line (at most 64 bytes, its newline included), read a
// byte at a time so that nothing after it is taken from the descriptor.
std::string ReadFirstLine(int fd) {
  std::string first;
  for (char c = 0; first.size() < 64 && c != '\n';) {
    const ssize_t n = ::read(fd, &c, 1);
    if (n < 0 && errno == EINTR) continue;
    // An error is not reported here: it ends the line just as the end of the input does.
    if (n <= 0) break;
    first += c;
  }
  return first;
}

// Reads a replay whole, stopping once it is longer than a replay may be;
// false (after a message) when reading fails. Room for the whole of a
// file is made at once (as much as a replay may be at most), so that the
// text costs its size and no more.
bool ReadWhole(int fd, const ScriptLines::Reader& reader, const std::string& name, const std::string& where,
               std::string& text) {
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
    text.reserve(std::min(static_cast<size_t>(st.st_size), kMaxReplayBytes + 1));
  }
  std::vector<char> buffer(1 << 16);
  while (text.size() <= kMaxReplayBytes) {
    const long n = reader(buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      std::cerr << name << ": cannot read " << where << ": " << std::strerror(errno) << '\n';
      return false;
    }
    if (n == 0) break;
    text.append(buffer.data(), static_cast<size_t>(n));
  }
  return true;
}

// The script as RunHeadlessTool found it: where it comes from and, for a
// replay, its whole text and checked header.
struct Input {
  int fd;
  const std::string& where;
  const std::optional<Replay>& header;
  ScriptLines::Reader& reader;
};

// Builds the machine for the command line, lets the tool set up its
// program, and runs the script on it; the tool's exit status.
int RunScript(HeadlessCommandLine& cl, bool allowFrame, const HeadlessTool& tool, const Input& in) {
  const std::string& name = tool.name;
  if (allowFrame) cl.machine.keyReadStepMicros = cl.frameMicros;
  cl.machine.skipIdleSpans = true;
  HeadlessMachine machine(cl.machine);
  Machine::RunInfo info{tool.program, tool.version};
  if (in.header) {
    info.date = in.header->header.date;
    info.game = in.header->header.game;
  }
  machine.SetRunInfo(info);
  ScriptEngine engine(machine, std::cout, std::cerr, tool.programs);
  std::function<void()> program;
  std::function<int(int)> after;
  std::string why;
  if (!tool.setup(machine, cl, engine, program, after, why)) {
    std::cerr << name << ": " << in.where << ": " << why << '\n';
    return 2;
  }
  int status = 0;
  if (in.header) {
    // Where the pointer is when the replay starts: there from the start.
    for (const ScriptLine& line : in.header->lines) {
      if (line.kind != ScriptLine::Kind::Move) break;
      machine.FeedMove(line.x, line.y);
    }
    // The replay's lines, read from its text where it is; its shots kept in
    // the program's folder.
    engine.KeepShotsIn(cl.machine.dir);
    const std::string& text = *in.header->text;
    size_t at = 0;
    ScriptLines lines([&text, &at](char* buffer, size_t size) -> long {
      const size_t n = std::min(size, text.size() - at);
      std::memcpy(buffer, text.data() + at, n);
      at += n;
      return static_cast<long>(n);
    });
    status = engine.Run(lines, program);
  } else {
    ScriptLines lines(in.reader);
    status = engine.Run(lines, program);
  }
  if (in.fd != 0) ::close(in.fd);
  return after ? after(status) : status;
}

}  // namespace

int RunHeadlessTool(const std::vector<std::string>& args, bool allowFrame, const HeadlessTool& tool,
                    const std::vector<HeadlessOption>& options) {
  const std::string& name = tool.name;
  std::string usage = "usage: " + name + (allowFrame ? "" : " [--dir DIR]") + " [--time HH:MM:SS[.ss]]" +
                      (allowFrame ? " [--frame-us N]" : "");
  for (const HeadlessOption& o : options) usage += " [" + o.name + " " + o.value + "]";
  usage += " [SCRIPT]\n";
  if (args.size() == 1 && args[0] == "--help") {
    std::cout << usage << "Runs " << tool.program << " under SCRIPT (standard input when left out); see " << name
              << "(6).\n";
    return 0;
  }
  if (args.size() == 1 && args[0] == "--version") {
    std::cout << name << ' ' << tool.version << '\n';
    return 0;
  }
  std::string error;
  auto cl = ParseHeadlessCommandLine(args, allowFrame, options, error);
  if (!cl) {
    std::cerr << name << ": " << error << '\n' << usage;
    return 2;
  }
  const int fd = OpenScript(name, cl->script);
  if (fd < 0) return 2;
  const std::string where = cl->script.empty() ? "standard input" : cl->script;
  // A replay is read whole and checked before anything runs; any other
  // script runs as it is read. The first line tells which.
  const std::string first = ReadFirstLine(fd);
  size_t given = 0;
  const ScriptLines::Reader fromFile = ScriptLines::FromDescriptor(fd);
  ScriptLines::Reader reader = [&first, &given, fromFile](char* buffer, size_t size) -> long {
    if (given == first.size()) return fromFile(buffer, size);
    const size_t n = std::min(size, first.size() - given);
    std::memcpy(buffer, first.data() + given, n);
    given += n;
    return static_cast<long>(n);
  };
  const bool replay = IsReplay(first, tool.programs);
  std::string text;
  std::optional<Replay> header;
  if (replay) {
    if (!ReadWhole(fd, reader, name, where, text)) return 2;
    header = PrepareReplay(std::move(text), tool.programs, tool.program, tool.version, *cl, error);
    if (!header) {
      std::cerr << name << ": " << where << ": " << error << '\n';
      return 2;
    }
  } else {
    for (const HeadlessOption& o : options) {
      if (!o.wantsReplay || cl->Option(o.name).empty()) continue;
      std::cerr << name << ": " << o.name << " wants a replay (a script that starts '# " << tool.program
                << " replay')\n";
      return 2;
    }
  }
  return RunScript(*cl, allowFrame, tool, Input{fd, where, header, reader});
}

}  // namespace platform
