#pragma once
// One line of a runner script, read but not done: the input and time
// commands the runners and the replay player share (docs/headless.md).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The blank-separated words of a line.
std::vector<std::string> Words(const std::string& line);
// A whole decimal number, or nothing.
std::optional<long long> ParseInt(const std::string& s);
// A line as it goes into a message: long ones shortened.
std::string Shown(const std::string& line);

// "HH:MM:SS" or "HH:MM:SS.ss" (any number of decimals) to microseconds
// since midnight.
std::optional<int64_t> ParseTimeOfDay(const std::string& text);

// The longest line of a script, without its newline.
constexpr size_t kMaxScriptLineBytes = 4096;

// The longest `wait` and `frames` span: a day of virtual time, far more
// than any test needs and far from overflowing the clock.
constexpr long long kMaxWaitMillis = 86'400'000;
constexpr long long kMaxFrameMicros = 86'400'000'000;
// The most frames one script may ask a frame-paced program for: a day at
// the default --frame-us of 1000 is 86 400 000.
constexpr int64_t kMaxScriptFrames = 100'000'000;

struct ScriptLine {
  enum class Kind {
    Nothing,  // blank or a comment
    Move,     // x, y
    Button,   // button, down
    Keys,     // keys (`key` gives one or none, `type` any number)
    Close,
    Wait,    // micros
    Frames,  // count frames of micros each
    Other,   // a query or an unknown command: command and rest
  };
  Kind kind = Kind::Nothing;
  std::string command, rest;  // rest: after the command and one blank, blanks kept
  int x = 0, y = 0;
  int button = 0;
  bool down = false;
  std::vector<std::string> keys;
  int64_t micros = 0;
  int64_t count = 0;
};

// Reads one line; false with `error` set when an input or time command is
// malformed. Queries are left for the runner (Kind::Other).
bool ParseScriptLine(const std::string& raw, ScriptLine& out, std::string& error);

}  // namespace platform
