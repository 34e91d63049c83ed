#include "game/rawvf.h"

#include <array>
#include <cstdio>

#include "game/window/layout.h"
#include "platform/cp437.h"

namespace veska {

namespace {

// A code page 437 name as UTF-8, blanks at the end left out.
std::string NameText(const Name& name) {
  // The inverse of UnicodeToCp437, built on the first call by trying characters from 32 up; where
  // several map to one byte, the lowest is kept. Bytes left at 0 come out as '?'. Stopping below
  // 0x2600 keeps each character within three UTF-8 bytes, which is as far as the encoder below
  // goes.
  static const std::array<char32_t, 256> kUnicode = [] {
    std::array<char32_t, 256> t{};
    for (char32_t c = 32; c < 0x2600; ++c) {
      if (auto b = platform::UnicodeToCp437(c); b && t[*b] == 0) t[*b] = c;
    }
    return t;
  }();
  std::string out;
  for (uint8_t b : name) {
    const char32_t c = kUnicode[b] ? kUnicode[b] : U'?';
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// Cut to whole milliseconds, not rounded: 1,234,567 gives 1.234.
std::string Seconds(int64_t micros) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%lld.%03lld", static_cast<long long>(micros / 1'000'000),
                static_cast<long long>(micros / 1000 % 1000));
  return buf;
}

// Rounds down for a negative `a` too, where plain division would go toward zero: with b = 16, -1
// gives -1 and -17 gives -2. EventLines adds 1, so pixel -1 lands in cell 0 and not in cell 1.
int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

using Log = platform::GameRecorder::EventLog;

// The events from the first left press on the board (`first`), the times
// in seconds from it, the places in the board's pixels and cells; `end`
// becomes the last event's time.
std::string EventLines(const Log& log, const std::vector<std::array<int, 2>>& at, size_t first, int left, int top,
                       int64_t& end) {
  using Kind = platform::InputEvent::Kind;
  const int64_t origin = log[first].micros;
  std::string events;
  int shownX = -1, shownY = -1;
  for (size_t i = first; i < log.size(); ++i) {
    const auto& e = log[i];
    const char* name = nullptr;
    if (e.kind == Kind::Move) {
      name = "mv";
    } else if (e.kind == Kind::Button) {
      static const char* kNames[3][2] = {{"lr", "lc"}, {"rr", "rc"}, {"mr", "mc"}};
      name = kNames[e.button][e.down ? 1 : 0];
    } else {
      continue;
    }
    const int px = std::clamp(at[i][0], 0, layout::kScreenRight) - left,
              py = std::clamp(at[i][1], 0, layout::kScreenBottom) - top;
    if (e.kind == Kind::Move && px == shownX && py == shownY) continue;
    shownX = px;
    shownY = py;
    end = e.micros - origin;
    events += Seconds(end) + ' ' + name + ' ' + std::to_string(FloorDiv(px, 16) + 1) + ' ' +
              std::to_string(FloorDiv(py, 16) + 1) + " (" + std::to_string(px) + ' ' + std::to_string(py) + ")\n";
  }
  return events;
}

// The header and the board's mines.
std::string HeaderAndBoard(const Game& g, const platform::Machine& machine, int64_t end) {
  const Settings& settings = g.saved().settings;
  const Records& records = g.saved().records;
  static const char* kLevels[] = {"Beginner", "Intermediate", "Expert", "Custom"};
  const int level = std::clamp<int>(settings.level, kEasy, kCustom);
  // The player is known once this game set its level's record and its name
  // was given (a game that only ties the record names nobody).
  std::string player;
  if (g.SetARecord() && g.board().State() == GameState::Won && level < kCustom && g.dialog() != OpenDialog::NewRecord &&
      records.bestTime[static_cast<size_t>(level)] == g.timer().ElapsedSeconds()) {
    player = NameText(records.bestName[static_cast<size_t>(level)]);
  }
  const auto& info = machine.Info();
  std::string s = "RawVF_Version: Rev6\nProgram: " + info.program + "\nVersion: " + info.version +
                  "\nPlayer: " + player + "\nLevel: " + kLevels[level] +
                  "\nWidth: " + std::to_string(settings.columns) + "\nHeight: " + std::to_string(settings.rows) +
                  "\nMines: " + std::to_string(settings.mineCount) + "\nTime: " + Seconds(end) +
                  "\nDate: " + info.date + "\nBoard:\n";
  for (int r = 0; r < settings.rows; ++r) {
    for (int c = 0; c < settings.columns; ++c) {
      const int v = g.board().Value(c, r);
      s += v == kMine || v == kHitMine ? '*' : '0';
    }
    s += '\n';
  }
  return s;
}

}  // namespace

std::optional<std::string> RawVfText(const Game& g, const platform::Machine& machine, std::string& error) {
  using Kind = platform::InputEvent::Kind;
  const auto& log = g.recording().Events();
  const WindowGeometry& w = g.geometry();
  const int left = w.BoardLeft(), top = w.BoardTop();
  auto onBoard = [&](int x, int y) { return x >= left && y >= top && x < w.BoardRight() && y < w.BoardBottom(); };

  // Where the pointer is at each event, and the first left press on the
  // board: the time the events count from.
  int x = 0, y = 0;
  size_t first = log.size();
  std::vector<std::array<int, 2>> at(log.size());
  for (size_t i = 0; i < log.size(); ++i) {
    if (log[i].kind == Kind::Move) x = log[i].x, y = log[i].y;
    at[i] = {x, y};
    if (first == log.size() && log[i].kind == Kind::Button && log[i].down && log[i].button == platform::kLeft &&
        onBoard(x, y)) {
      first = i;
    }
  }
  if (!g.board().MinesPlaced() || first == log.size()) {
    error = "no game was played on the board";
    return std::nullopt;
  }
  int64_t end = 0;
  const std::string events = EventLines(log, at, first, left, top, end);
  return HeaderAndBoard(g, machine, end) + "Events:\n" + events;
}

}  // namespace veska
