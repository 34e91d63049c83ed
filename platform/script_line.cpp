/*
 * Turns one line of script text at a time into a ScriptLine, keeping no state between calls.
 * ParseScriptLine cuts the raw line into a command and the text after it, splits that text into
 * words for the commands that check them, and sets the kind once they fit. Numbers go through
 * ParseInt, which takes a word whole or not at all. ParseTimeOfDay stands apart and walks its text
 * character by character.
 */
#include "platform/script_line.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "platform/cp437.h"
#include "platform/key_names.h"
#include "platform/mouse_driver.h"

namespace platform {

namespace {

std::string Trim(const std::string& s) {
  const auto a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return {};
  const auto b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

std::optional<int> ButtonByName(const std::string& name) {
  if (name == "left") return kLeft;
  if (name == "right") return kRight;
  if (name == "middle") return kMiddle;
  return std::nullopt;
}

}  // namespace

std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  const auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  for (auto at = line.begin(); at != line.end();) {
    at = std::find_if_not(at, line.end(), space);
    const auto end = std::find_if(at, line.end(), space);
    if (at != end) words.emplace_back(at, end);
    at = end;
  }
  return words;
}

std::optional<long long> ParseInt(const std::string& s) {
  long long v = 0;
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, v);
  // A leading '-' is taken, but a '+', a blank, trailing text as in "12x" or a number too large
  // for long long gives nothing.
  if (ec != std::errc() || p != end || s.empty()) return std::nullopt;
  return v;
}

std::string Shown(const std::string& line) {
  constexpr size_t kMost = 80;
  return line.size() <= kMost ? line : line.substr(0, kMost - 3) + "...";
}

std::optional<int64_t> ParseTimeOfDay(const std::string& text) {
  // Hours, a colon, minutes, a colon and seconds (with a fraction), each
  // after optional white space, in decimal digits, and nothing after them.
  const char* at = text.c_str();
  const char* const end = at + text.size();
  const auto space = [&] {
    while (at != end && std::isspace(static_cast<unsigned char>(*at))) ++at;
  };
  const auto colon = [&] {
    space();
    return at != end && *at++ == ':';
  };
  // Decimal digits (at least one) as a number; nothing when there are none.
  const auto digits = [&]() -> std::optional<long> {
    space();
    long value = 0;
    const char* first = at;
    // Stops after nine digits so that the value fits a long of 32 bits; the next line refuses a
    // tenth.
    for (; at != end && *at >= '0' && *at <= '9' && at - first < 9; ++at) value = value * 10 + (*at - '0');
    if (at == first || (at != end && *at >= '0' && *at <= '9')) return std::nullopt;
    return value;
  };
  const auto h = digits();
  if (!h || !colon()) return std::nullopt;
  const auto m = digits();
  if (!m || !colon()) return std::nullopt;
  space();
  const char* secondsText = at;
  const auto whole = digits();
  if (!whole) return std::nullopt;
  if (at != end && *at == '.') {
    ++at;
    const char* fraction = at;
    while (at != end && *at >= '0' && *at <= '9') ++at;
    if (at == fraction) return std::nullopt;
  }
  if (at != end) return std::nullopt;
  // The checks above leave only digits and at most one point for strtod, so exponents, hexadecimal
  // and "inf" never reach it.
  const double s = std::strtod(secondsText, nullptr);
  if (text.size() < 8 || *h > 23 || *m > 59 || s >= 60) return std::nullopt;
  // "01:02:03.5" gives 3720 * 1,000,000 + 3,500,000 = 3,723,500,000; adding 0.5 before the cast
  // rounds to the nearest microsecond.
  return (static_cast<int64_t>(*h) * 3600 + *m * 60) * 1'000'000 + static_cast<int64_t>(s * 1e6 + 0.5);
}

namespace {

// Splits a line into its command word and the text after the one space or
// tab that follows it; false for a blank line or a comment.
bool SplitCommand(const std::string& raw, ScriptLine& out) {
  std::string line = raw;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  const std::string trimmed = Trim(line);
  if (trimmed.empty() || trimmed[0] == '#') return false;
  const auto space = trimmed.find_first_of(" \t");
  out.command = trimmed.substr(0, space);
  // The index, in the untrimmed line, of the blank that ends the command, so that rest keeps
  // further blanks: "  type  hi " gives after = 6 and rest " hi ".
  const size_t after = line.find_first_not_of(" \t\r") + out.command.size();
  out.rest = after < line.size() ? line.substr(after + 1) : "";
  return true;
}

// Appends the arguments to v as whole numbers; false unless there are
// exactly n of them and every one is a whole number.
bool ReadInts(const std::vector<std::string>& args, size_t n, std::vector<long long>& v) {
  if (args.size() != n) return false;
  for (const auto& a : args) {
    auto x = ParseInt(a);
    if (!x) return false;
    v.push_back(*x);
  }
  return true;
}

}  // namespace

// On false, out.kind is still Nothing, as for a blank line, since each check comes before the kind
// is set; callers have to look at the returned value to tell the two apart.
bool ParseScriptLine(const std::string& raw, ScriptLine& out, std::string& error) {
  out = ScriptLine{};
  if (!SplitCommand(raw, out)) return true;
  const std::vector<std::string> args = Words(out.rest);
  const std::string& command = out.command;

  std::vector<long long> v;
  auto ints = [&](size_t n) { return ReadInts(args, n, v); };

  using Kind = ScriptLine::Kind;
  if (command == "move") {
    if (!ints(2)) return error = "move wants X Y", false;
    out.kind = Kind::Move;
    // Clamped while still long long, because the cast to int could change a large value:
    // 5000000000 becomes 100000, and -7 becomes -1.
    out.x = static_cast<int>(std::clamp<long long>(v[0], -1, 100000));
    out.y = static_cast<int>(std::clamp<long long>(v[1], -1, 100000));
  } else if (command == "press" || command == "release") {
    auto b = args.size() == 1 ? ButtonByName(args[0]) : std::nullopt;
    if (!b) return error = command + " wants left, right or middle", false;
    out.kind = Kind::Button;
    out.button = *b;
    out.down = command == "press";
  } else if (command == "key") {
    auto k = args.size() == 1 ? KeyByName(args[0]) : std::nullopt;
    if (!k) return error = "unknown key", false;
    out.kind = Kind::Keys;
    if (!k->empty()) out.keys.push_back(*k);
  } else if (command == "type") {
    out.kind = Kind::Keys;
    // Each CP437 byte becomes a key of its own, blanks included, since the text comes from rest
    // and not from the words.
    for (char c : Utf8ToCp437(out.rest)) out.keys.emplace_back(1, c);
  } else if (command == "close") {
    if (!args.empty()) return error = "close takes nothing", false;
    out.kind = Kind::Close;
  } else if (command == "wait") {
    if (!ints(1) || v[0] < 0 || v[0] > kMaxWaitMillis) {
      return error =
                 "wait wants a whole number of milliseconds from 0 to " + std::to_string(kMaxWaitMillis) + " (a day)",
             false;
    }
    out.kind = Kind::Wait;
    out.micros = v[0] * 1000;
  } else if (command == "frames") {
    // Dividing the limit avoids the product N * US, which could overflow; with US = 1000, N may be
    // up to 86,400,000. US is known to be at least 1 before the division.
    if (!ints(2) || v[0] < 0 || v[1] < 1 || v[1] > kMaxFrameMicros || v[0] > kMaxFrameMicros / v[1]) {
      return error = "frames wants N US: N frames of US microseconds each (US at least 1), a day at most", false;
    }
    out.kind = Kind::Frames;
    out.count = v[0];
    out.micros = v[1];
  } else {
    // An unknown word is no error here: command and rest are already filled for the caller to
    // judge.
    out.kind = Kind::Other;
  }
  return true;
}

}  // namespace platform
