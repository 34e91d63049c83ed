#include "platform/replay_script.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "platform/clock.h"
#include "platform/key_names.h"

namespace platform {

namespace {

// The first moment (microseconds since the start of the day the clock
// started in) at which the tick count reaches `tick`.
int64_t MicrosAtTick(int64_t tick) {
  const int64_t days = tick / Clock::kTicksPerDay;
  const int64_t inDay = tick % Clock::kTicksPerDay;
  const int64_t scaled = inDay * Clock::kTickDenominator * 1'000'000;
  return days * Clock::kMicrosPerDay + (scaled + Clock::kTickNumerator - 1) / Clock::kTickNumerator;
}

std::string CommandFor(const InputEvent& e) {
  switch (e.kind) {
    case InputEvent::Kind::Move: return "move " + std::to_string(e.x) + ' ' + std::to_string(e.y) + '\n';
    case InputEvent::Kind::Button: {
      const char* name = e.button == 0 ? "left" : e.button == 1 ? "right" : "middle";
      return std::string(e.down ? "press " : "release ") + name + '\n';
    }
    case InputEvent::Kind::Key: {
      // Letters, digits and signs as text, which reads best; every other
      // key by its name or code.
      const std::string key(e.key.View());
      if (key.size() == 1 && key[0] > ' ' && key[0] < 127) return "type " + key + '\n';
      if (auto name = KeyName(key)) return "key " + *name + '\n';
      return {};
    }
    case InputEvent::Kind::Close: return "close\n";
    case InputEvent::Kind::Poll: return {};
  }
  return {};
}

bool ValidDate(const std::string& d) {
  if (d.size() != 10 || d[4] != '-' || d[7] != '-') return false;
  for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
    if (d[i] < '0' || d[i] > '9') return false;
  }
  const int month = std::stoi(d.substr(5, 2)), day = std::stoi(d.substr(8, 2));
  return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

// "# NAME: VALUE" gives VALUE when the name is `name`.
std::optional<std::string> HeaderValue(const std::string& line, const std::string& name) {
  const std::string lead = "# " + name + ":";
  if (line.compare(0, lead.size(), lead) != 0) return std::nullopt;
  std::string v = line.substr(lead.size());
  const auto a = v.find_first_not_of(' ');
  return a == std::string::npos ? std::string() : v.substr(a);
}

}  // namespace

std::string TimeOfDayText(int64_t micros) {
  micros = ((micros % Clock::kMicrosPerDay) + Clock::kMicrosPerDay) % Clock::kMicrosPerDay;
  const int64_t s = micros / 1'000'000;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d.%06d", static_cast<int>(s / 3600), static_cast<int>(s / 60 % 60),
                static_cast<int>(s % 60), static_cast<int>(micros % 1'000'000));
  return buf;
}

std::string ReplayHeaderText(const ReplayHeader& h) {
  std::string s = "# " + h.program + " replay\n# version: " + h.version + "\n# date: " + h.date +
                  "\n# start: " + TimeOfDayText(h.startMicros) + '\n';
  if (!h.game.empty()) s += "# game: " + h.game + '\n';
  if (!h.file.empty()) s += "# file: " + h.file + '\n';
  return s;
}

int64_t ReplayWriter::TickAt(int64_t micros) const { return Clock::TicksAt(startMicros_ + micros); }

std::string ReplayWriter::Flush() {
  std::string out;
  out.swap(pendingMove_);
  return out;
}

std::string ReplayWriter::FlushFrames() {
  if (pendingFrames_ == 0) return {};
  int64_t n = pendingFrames_;
  pendingFrames_ = 0;
  std::string out;
  if (TickAt(scriptMicros_) < pendingTick_) {
    // The first frame of the tick at its very start, the rest right after.
    const int64_t d = std::max<int64_t>(1, MicrosAtTick(pendingTick_) - startMicros_ - scriptMicros_);
    out += "frames 1 " + std::to_string(d) + '\n';
    scriptMicros_ += d;
    --n;
  }
  if (n > 0) {
    out += "frames " + std::to_string(n) + " 1\n";
    scriptMicros_ += n;
  }
  return out;
}

std::string ReplayWriter::Add(const InputEvent& e) {
  if (e.byProgram) return {};
  const int64_t t = std::max<int64_t>(e.micros, 0);
  std::string out;
  if (e.kind == InputEvent::Kind::Move) {
    // A move to where the pointer already is changes nothing.
    if (e.x == pointerX_ && e.y == pointerY_) return {};
    pointerX_ = e.x;
    pointerY_ = e.y;
  }
  if (frames_) {
    if (e.kind == InputEvent::Kind::Poll) {
      const int64_t tick = TickAt(t);
      if (pendingFrames_ > 0 && tick != pendingTick_) out += FlushFrames();
      if (pendingFrames_ == 0) pendingTick_ = tick;
      ++pendingFrames_;
      return out;
    }
    return FlushFrames() + CommandFor(e);
  }
  if (e.kind == InputEvent::Kind::Poll) return {};
  if (t != lastMicros_) out += Flush() + WaitFor(t);
  if (e.kind == InputEvent::Kind::Move) {
    // Only the last of the moves the program received at once matters.
    pendingMove_ = CommandFor(e);
    return out;
  }
  return out + Flush() + CommandFor(e);
}

std::string ReplayWriter::WaitFor(int64_t t) {
  // The runner's program takes input given after W ms of waits in its pass
  // at W + 1 ms (its first pass ends at 1 ms): the nearest such pass in the
  // same clock tick, after the pass of the previous moment.
  const int64_t least = lastMicros_ < 0 ? 0 : writtenMillis_ + 1;
  const int64_t tick = TickAt(t);
  int64_t w = std::max<int64_t>((t + 500) / 1000 - 1, least);
  while (w > least && TickAt((w + 1) * 1000) > tick) --w;
  while (TickAt((w + 1) * 1000) < tick) ++w;
  std::string out;
  if (w > writtenMillis_) out = "wait " + std::to_string(w - writtenMillis_) + '\n';
  writtenMillis_ = std::max(writtenMillis_, w);
  lastMicros_ = t;
  return out;
}

std::string ReplayWriter::Finish(int64_t endMicros) {
  std::string out = Flush() + FlushFrames();
  if (!frames_) {
    // Time for the program to take in the last input, as it did until
    // `endMicros`: at least a pass more.
    out += WaitFor(std::max(endMicros, lastMicros_ + 1));
  }
  return out + kReplayEnd + '\n';
}

std::string ByFramesNames(ReplayPrograms programs) {
  std::string names;
  for (const ReplayProgram& p : programs) {
    if (p.byFrames) names += (names.empty() ? "" : " or ") + std::string(p.name);
  }
  return names;
}

const ReplayProgram* ReplayOf(const std::string& script, ReplayPrograms programs) {
  for (const ReplayProgram& p : programs) {
    const std::string first = "# " + std::string(p.name) + " replay";
    if (script.rfind(first + "\n", 0) == 0 || script.rfind(first + "\r\n", 0) == 0) return &p;
  }
  return nullptr;
}

namespace {

// "NAME HEX" (or "NAME -"): a file as a run found it (as much of it as a
// line holds).
bool ValidFileLine(const std::string& value) {
  const auto space = value.find(' ');
  if (space == 0 || space == std::string::npos) return false;
  const std::string hex = value.substr(space + 1);
  return hex == "-" || (hex.size() % 2 == 0 && hex.find_first_not_of("0123456789abcdef") == std::string::npos);
}

// A fault found while reading: its line (counted from 1) and what is wrong.
struct ReplayFault {
  size_t line = 0;
  std::string what;
};

}  // namespace

bool IsShotName(const std::string& name) {
  const std::string kind = ".png";
  return name.size() > kind.size() && name.size() <= 255 && name[0] != '.' && name.find('/') == std::string::npos &&
         name.compare(name.size() - kind.size(), kind.size(), kind) == 0;
}

ScriptLine ReplayLines::operator[](size_t i) const {
  const std::string& text = *text_;
  const size_t at = starts_[i];
  std::string raw = text.substr(at, text.find('\n', at) - at);
  ScriptLine line;
  std::string unused;
  ParseScriptLine(raw, line, unused);  // read once already, without a fault
  return line;
}

// Reads a replay's text a line at a time, each without its end (nor a
// carriage return before it), checking every line's length and end before
// anything looks at it, and keeps the lines a replay plays.
class ReplayReader {
 public:
  explicit ReplayReader(const std::string& text) : text_(&text) {}

  // The next line into `line` ("" once the text is over); a fault when it
  // has no end or is longer than a script line may be.
  std::optional<ReplayFault> Next(std::string& line) {
    line.clear();
    start_ = at_;
    const std::string& text = *text_;
    if (at_ == text.size()) return std::nullopt;
    ++number_;
    const size_t nl = text.find('\n', at_);
    const size_t end = nl == std::string::npos ? text.size() : nl;
    if (end - at_ > kMaxScriptLineBytes) {
      return ReplayFault{number_, "longer than " + std::to_string(kMaxScriptLineBytes) + " bytes"};
    }
    if (nl == std::string::npos) return ReplayFault{number_, "cut short: the last line has no end"};
    line.assign(text, at_, end - at_);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    at_ = nl + 1;
    return std::nullopt;
  }
  bool AtEnd() const { return at_ == text_->size(); }
  size_t Number() const { return number_; }
  // Where the line Next gave last starts.
  size_t Start() const { return start_; }
  static void Keep(ReplayLines& lines, size_t start) { lines.starts_.push_back(static_cast<uint32_t>(start)); }
  static void Share(ReplayLines& lines, std::shared_ptr<const std::string> text) {
    lines.starts_.shrink_to_fit();
    lines.text_ = std::move(text);
  }

 private:
  const std::string* text_;
  size_t at_ = 0, start_ = 0, number_ = 0;
};

static_assert(kMaxReplayBytes <= UINT32_MAX, "a line's start fits in 32 bits");

namespace {

// The first four lines: the program, its version, the date and the start
// time. A replay of the other program or of another version is refused.
std::optional<ReplayFault> ReadFixedHeader(ReplayReader& in, ReplayPrograms programs, const std::string& program,
                                           const std::string& version, ReplayHeader& header) {
  std::string first;
  if (auto fault = in.Next(first)) return fault;
  if (first != "# " + program + " replay") {
    if (const ReplayProgram* other = ReplayOf(first + '\n', programs))
      return ReplayFault{1, "a replay of " + std::string(other->name) + ", not of " + program};
    return ReplayFault{1, "not a replay of " + program + " (want '# " + program + " replay')"};
  }
  header.program = program;
  const char* names[] = {"version", "date", "start"};
  std::string line;
  for (size_t i = 0; i < 3; ++i) {
    if (auto fault = in.Next(line)) return fault;
    auto v = HeaderValue(line, names[i]);
    if (!v) return ReplayFault{i + 2, std::string("the header wants '# ") + names[i] + ": ...' here"};
    if (i == 0 && *v != version)
      return ReplayFault{2, "recorded by " + program + " " + Shown(*v) + ", this is " + version};
    if (i == 1 && !ValidDate(*v)) return ReplayFault{3, "bad date '" + Shown(*v) + "' (want YYYY-MM-DD)"};
    if (i == 2) {
      auto t = ParseTimeOfDay(*v);
      if (!t) return ReplayFault{4, "bad start time '" + Shown(*v) + "' (want HH:MM:SS.ssssss)"};
      header.startMicros = *t;
    }
    if (i == 0) header.version = *v;
    if (i == 1) header.date = *v;
  }
  return std::nullopt;
}

// The optional '# game:' and '# file:' lines after the fixed header, each at
// most once; `in` is left before the first line after them.
std::optional<ReplayFault> ReadHeaderExtras(ReplayReader& in, ReplayHeader& header) {
  std::string line;
  while (true) {
    ReplayReader before = in;
    if (auto fault = in.Next(line)) return fault;
    auto g = HeaderValue(line, "game");
    auto f = HeaderValue(line, "file");
    if (!g && !f) {
      in = before;
      return std::nullopt;
    }
    std::string& field = g ? header.game : header.file;
    if (!field.empty() || (g ? *g : *f).empty())
      return ReplayFault{in.Number(), "an empty or second header line of its kind"};
    if (f && !ValidFileLine(*f)) return ReplayFault{in.Number(), "a bad file line (want '# file: NAME HEX')"};
    field = g ? *g : *f;
  }
}

// The body: script lines of input, waits, frames (for a program that runs
// by frames) and the queries, within the bounds a script has, and the end
// line.
std::optional<ReplayFault> ReadBody(ReplayReader& in, ReplayPrograms programs, const std::string& program,
                                    ReplayLines& lines) {
  bool byFrames = false;
  for (const ReplayProgram& p : programs) byFrames = byFrames || (p.name == program && p.byFrames);
  static const std::set<std::string> kQueries = {"pixel", "palette", "shot",  "tones",  "echo",
                                                 "time",  "state",   "board", "records"};
  int64_t total = 0, frames = 0;
  bool ended = false;
  std::string raw;
  while (!in.AtEnd()) {
    if (auto fault = in.Next(raw)) return fault;
    const size_t n = in.Number();
    if (raw == kReplayEnd) ended = true;
    ScriptLine line;
    std::string why;
    if (!ParseScriptLine(raw, line, why)) return ReplayFault{n, why};
    if (line.kind == ScriptLine::Kind::Nothing) continue;
    if (line.kind == ScriptLine::Kind::Other && !kQueries.count(line.command)) return ReplayFault{n, "unknown command"};
    if (line.command == "shot") {
      const std::vector<std::string> args = Words(line.rest);
      if (args.size() != 1 || !IsShotName(args[0])) {
        return ReplayFault{n, kShotNameFault};
      }
    }
    if (line.kind == ScriptLine::Kind::Frames && !byFrames)
      return ReplayFault{n, "frames is for " + ByFramesNames(programs)};
    total += line.kind == ScriptLine::Kind::Frames ? line.count * line.micros : line.micros;
    frames += line.kind == ScriptLine::Kind::Frames ? line.count : 0;
    if (frames > kMaxScriptFrames) {
      return ReplayFault{n, "more than " + std::to_string(kMaxScriptFrames) + " frames in all"};
    }
    if (total > kMaxWaitMillis * 1000) return ReplayFault{n, "the replay would last more than a day"};
    ReplayReader::Keep(lines, in.Start());
  }
  if (!ended) return ReplayFault{in.Number(), "the replay has no '# end' line: cut short?"};
  return std::nullopt;
}

}  // namespace

std::optional<Replay> ReadReplay(std::string script, ReplayPrograms programs, const std::string& program,
                                 const std::string& version, std::string& error) {
  if (script.size() > kMaxReplayBytes) {
    error = "the replay is " + std::to_string(script.size()) + " bytes, more than a replay can be (" +
            std::to_string(kMaxReplayBytes >> 20) + " MiB)";
    return std::nullopt;
  }
  Replay r;
  ReplayReader in(script);
  auto fault = ReadFixedHeader(in, programs, program, version, r.header);
  if (!fault) fault = ReadHeaderExtras(in, r.header);
  if (!fault) fault = ReadBody(in, programs, program, r.lines);
  if (fault) {
    error = "line " + std::to_string(fault->line) + ": " + fault->what;
    return std::nullopt;
  }
  r.text = std::make_shared<const std::string>(std::move(script));
  ReplayReader::Share(r.lines, r.text);
  return r;
}

}  // namespace platform
