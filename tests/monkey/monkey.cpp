// A random monkey against the whole game: random input written as a script
// as it goes, run through the headless runner, with the game's invariants
// checked after every step. Ends by closing the window and checks that the
// settings file holds exactly what the game said. Seeded and reproducible:
// a failure prints the seed and the script that led to it.
//
// A second copy of the game gets the same input one step at a time (each
// button change or key with the moves before it, and a pass of the program
// before the next one), as from a hand slow enough for every change to
// fall in a pass of its own: after every step both must be in the same
// state, on the screen too.
//
// veska2-monkey [--seed N] [--events N] [--seconds S] [--runs N]
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "game/play/game.h"
#include "game/queries.h"
#include "game/storage/settings.h"
#include "platform/cp437.h"
#include "platform/headless/script_engine.h"
#include "tests/support/support.h"

namespace {

struct Snapshot {
  std::string state;
  std::vector<std::string> board;
  std::vector<std::string> records;
  int Value(const std::string& name) const { return testing_support::StateValue(state, name); }
  std::string Text(const std::string& name) const { return testing_support::StateText(state, name); }
};

// One copy of the game under the monkey's script.
class Copy {
 public:
  Copy(const platform::HeadlessOptions& options, bool stepwise) : machine(options), game(machine), stepwise_(stepwise) {
    engine.AddQueries(veska::GameQueries(game, machine));
    engine.Start([this] { game.Run(); });
  }

  // One line of the script: as it stands, or, stepwise, with the input
  // cut into steps (each button change or key with the moves made before
  // it) that go in one per pass.
  bool Do(const std::string& line, std::string& error) {
    if (!stepwise_) return engine.Execute(line, error);
    const std::vector<std::string> words = platform::Words(line);
    const std::string command = words.empty() ? "" : words[0];
    if (command == "move") {
      step_.push_back(line);
      return true;
    }
    if ((command == "press" || command == "release") && words.size() == 2) {
      const size_t b = words[1] == "left" ? 0 : words[1] == "right" ? 1 : 2;
      const bool down = command == "press";
      step_.push_back(line);
      if (buttons_[b] != down) Give();  // a change to the state it is in is nothing
      buttons_[b] = down;
      return true;
    }
    if (command == "key" && words.size() == 2) {
      step_.push_back(line);
      const auto key = platform::KeyByName(words[1]);
      if (key && !key->empty()) Give();
      return true;
    }
    if (command == "type") {
      for (char c : platform::Utf8ToCp437(line.substr(5))) {
        step_.push_back("key " + std::to_string(static_cast<unsigned char>(c)));
        Give();
      }
      return true;
    }
    // A wait of 0 runs nothing: the moves still go with the next change.
    if (command != "wait" || words.size() != 2 || words[1] != "0") Give();
    return engine.Execute(line, error);
  }

  // The answers to state, board and records.
  std::string Answers() {
    out.str("");
    std::string error;
    for (const char* query : {"state", "board", "records"}) engine.Execute(query, error);
    return out.str();
  }

  platform::HeadlessMachine machine;
  veska::Game game;
  std::ostringstream out, err;
  platform::ScriptEngine engine{machine, out, err};

 private:
  // The step so far goes in: at once when nothing is waiting, else at the
  // end of the pass after the one that takes what is waiting.
  void Give() {
    if (step_.empty()) return;
    auto feed = [this, lines = std::move(step_)] {
      std::string error;
      for (const std::string& line : lines) engine.Execute(line, error);
    };
    step_.clear();
    if (machine.InputWaiting() || machine.FeedsQueued()) {
      machine.FeedAtPassEnd(std::move(feed));
    } else {
      feed();
    }
  }

  bool stepwise_;
  std::vector<std::string> step_;  // the input lines of the step being made
  std::array<bool, 3> buttons_{};  // the buttons down, as the script has it
};

// The same video memory and palette.
bool SamePicture(const platform::Machine& a, const platform::Machine& b) {
  if (a.Mode() != b.Mode()) return false;
  if (a.Mode() != platform::VideoMode::Graphics640x480x16) return true;
  const platform::Vga16 &p = a.Screen16(), &q = b.Screen16();
  for (int i = 0; i < 16; ++i) {
    if (p.Palette(i).r != q.Palette(i).r || p.Palette(i).g != q.Palette(i).g || p.Palette(i).b != q.Palette(i).b) {
      return false;
    }
  }
  return std::memcmp(p.Pixels(), q.Pixels(), platform::Vga16::kWidth * platform::Vga16::kHeight) == 0;
}

class Monkey {
 public:
  Monkey(uint64_t seed, const std::string& dir) : rng_(seed), dir_(dir + "/a"), stepDir_(dir + "/b") {
    std::filesystem::create_directory(dir_);
    std::filesystem::create_directory(stepDir_);
    platform::HeadlessOptions o;
    // A start time the replay command can name: whole hundredths.
    o.startMicros = static_cast<int64_t>(rng_() % 8'640'000ull) * 10'000;
    startMicros_ = o.startMicros;
    // Half the runs start from a file of earlier records and odd settings.
    if (Pick(2) == 0) {
      std::vector<uint8_t> bytes;
      auto put = [&bytes](int v) {
        bytes.push_back(static_cast<uint8_t>(v & 0xFF));
        bytes.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
      };
      for (int v : {Range(-2, 5), Range(0, 40), Range(0, 30), Range(-5, 900)}) put(v);
      for (int i = 0; i < 3; ++i) {
        put(Pick(4) == 0 ? Range(-5, 0) : Range(1, 999));
        for (int k = 0; k < 19; ++k) bytes.push_back(static_cast<uint8_t>(Pick(3) == 0 ? ' ' : Range(33, 255)));
      }
      bytes.resize(static_cast<size_t>(Range(0, 80)), 0x20);
      testing_support::WriteFile(dir_ + "/VESKA.CFG", bytes);
      testing_support::WriteFile(stepDir_ + "/VESKA.CFG", bytes);
      if (bytes.size() > veska::kFileSize) tail_.assign(bytes.begin() + veska::kFileSize, bytes.end());
    }
    o.dir = dir_;
    copy_ = std::make_unique<Copy>(o, false);
    o.dir = stepDir_;
    stepwise_ = std::make_unique<Copy>(o, true);
  }

  // Runs `events` random steps; returns false (and says why) on a broken
  // invariant.
  bool Run(long events, std::chrono::steady_clock::time_point deadline, long& done) {
    Snapshot prev = Query();
    if (!Check(prev, nullptr)) return false;
    for (done = 0; done < events && std::chrono::steady_clock::now() < deadline; ++done) {
      const std::vector<std::string> step = NextStep(prev);
      rightPresses_ = static_cast<int>(std::count(step.begin(), step.end(), "press right"));
      for (const std::string& line : step) {
        if (!Do(line)) return false;
      }
      if (copy_->engine.Ended()) return Fail("the program ended by itself");
      Snapshot now = Query();
      if (!same_) return false;
      if (!Check(now, &prev)) return false;
      if (Pick(16) == 0 && !ProbeTheMouse(now)) return false;
      prev = std::move(now);
    }
    // The end: close the window, sometimes with a dialog open; the file
    // must hold what the game said.
    if (prev.Text("dialog") == "none" && prev.Value("dragging") == 0 && Pick(3) != 0) {
      const int L = prev.Value("boardLeft"), T = prev.Value("boardTop");
      const int x = Pick(2) == 0 ? L + 60 : L + 120;  // " Mudar " or " Record "
      for (const std::string& line :
           {std::string("release left"), std::string("release right"), std::string("wait 5"),
            "move " + std::to_string(x) + " " + std::to_string(T - 58), std::string("wait 5"),
            std::string("press left"), std::string("release left"), std::string("wait 200")}) {
        if (!Do(line)) return false;
      }
      prev = Query();
      if (!same_) return false;
      if (prev.Text("dialog") == "none") return Fail("the menu did not open a dialog: " + prev.state);
    }
    if (!Do("close") || !Do("wait 200")) return false;
    for (Copy* c : {copy_.get(), stepwise_.get()}) {
      if (!c->engine.Ended()) return Fail("close did not end the program");
      c->engine.Finish(0);
      if (c->out.str().find("exit 0") == std::string::npos) return Fail("exit status not 0");
    }
    if (testing_support::ReadFile(dir_ + "/VESKA.CFG") != testing_support::ReadFile(stepDir_ + "/VESKA.CFG")) {
      return Fail("the copy given one step per pass wrote another file");
    }
    return CheckFile(prev);
  }

  const std::string& Script() const { return script_; }
  const std::string& Why() const { return why_; }
  int64_t StartMicros() const { return startMicros_; }

 private:
  bool Do(const std::string& line) {
    script_ += line + "\n";
    std::string error;
    if (!copy_->Do(line, error) || !stepwise_->Do(line, error)) return Fail("the runner refused: " + error);
    return true;
  }

  // The state after a step; same_ says whether the copy given the input one
  // step per pass is in it too.
  Snapshot Query() {
    const std::string answers = copy_->Answers(), stepAnswers = stepwise_->Answers();
    same_ = answers == stepAnswers;
    if (!same_) {
      Fail("the same input one step per pass gave another state:\n" + answers + "--- one step per pass:\n" +
           stepAnswers);
    } else if (!SamePicture(copy_->machine, stepwise_->machine)) {
      same_ = false;
      testing_support::SaveShot(copy_->machine, "monkey-as-given");
      testing_support::SaveShot(stepwise_->machine, "monkey-one-step-per-pass");
      Fail("the same input one step per pass gave another picture (both saved under tests/output):\n" + answers);
    }
    std::istringstream in(answers);
    Snapshot s;
    std::string line;
    std::getline(in, s.state);
    while (std::getline(in, line)) s.board.push_back(line);
    // The last three lines are the records.
    s.records.assign(s.board.end() - 3, s.board.end());
    s.board.resize(s.board.size() - 3);
    return s;
  }

  bool Fail(const std::string& why) {
    why_ = why;
    return false;
  }

  static char Cell(const Snapshot& s, int c, int r, int part) {
    return s.board[static_cast<size_t>(r)][static_cast<size_t>(3 * c + part)];
  }

  bool Check(const Snapshot& s, const Snapshot* prev) {
    const int gameState = s.Value("gameState");
    if (gameState < 0 || gameState > 3) return Fail("gameState " + std::to_string(gameState));
    if (s.Value("windowLeft") < 0 || s.Value("windowTop") < 0 || s.Value("windowRight") > 639 ||
        s.Value("windowBottom") > 479) {
      return Fail("the window left the screen: " + s.state);
    }
    const int pointer = s.Value("pointer");
    if (pointer != 0 && pointer != -1) return Fail("pointer counter " + std::to_string(pointer));
    const int columns = s.Value("columns"), rows = s.Value("rows");
    if (static_cast<int>(s.board.size()) != rows) return Fail("board rows");
    const bool running = s.Value("minesPlaced") == 1 && (gameState == 0 || gameState == 1);
    if (!running && s.Text("timer") != "off") return Fail("the clock runs with no game running: " + s.state);
    int flags = 0;
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < columns; ++c) {
        const char v = Cell(s, c, r, 0), st = Cell(s, c, r, 1);
        flags += st == 'F';
        if ((v == '*' || v == 'X') && st == 'o' && gameState != 2) return Fail("an open mine in a game not lost");
        if (s.Value("minesPlaced") == 1 && v != '*' && v != 'X') {
          int around = 0;
          for (int dc = -1; dc <= 1; ++dc) {
            for (int dr = -1; dr <= 1; ++dr) {
              const int p = c + dc, q = r + dr;
              if ((dc || dr) && p >= 0 && q >= 0 && p < columns && q < rows) {
                around += Cell(s, p, q, 0) == '*' || Cell(s, p, q, 0) == 'X';
              }
            }
          }
          if (around != v - '0') return Fail("a number that does not count its mines");
        }
      }
    }
    if (++checks_ % 64 == 0) {
      for (int i = 0; i < 640 * 480; ++i) {
        if (copy_->machine.Screen16().Pixels()[i] > 15) return Fail("a pixel outside 0..15");
      }
    }
    // Before the first release of a game every flag counts: this holds after
    // any new game, from the face, the menu or the settings.
    if (prev) {
      // A best time only goes down, and only by a win at levels 0 to 2, to
      // the time of that win.
      for (size_t i = 0; i < 3; ++i) {
        const int before = std::stoi(prev->records[i]), after = std::stoi(s.records[i]);
        if (after > before) return Fail("a best time went up: " + prev->records[i] + " -> " + s.records[i]);
        if (after < before &&
            (gameState != 3 || s.Value("level") != static_cast<int>(i) || s.Value("elapsedSeconds") != after)) {
          return Fail("a best time set without a win at its level: " + s.records[i] + "\n" + s.state);
        }
      }
    }
    if (s.Value("minesPlaced") == 0) {
      if (s.Value("minesLeft") != s.Value("mineCount") - flags)
        return Fail("minesLeft before the first release: " + s.state);
      return true;
    }
    if (!prev) return true;
    // A new game and its first release in one step: nothing to compare with.
    if (prev->Value("minesPlaced") == 0 || prev->Value("columns") != columns || prev->Value("rows") != rows)
      return true;
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < columns; ++c) {
        if (Cell(*prev, c, r, 1) == 'o' && Cell(s, c, r, 1) != 'o') return true;
      }
    }
    const int pg = prev->Value("gameState");
    if ((pg == 2 || pg == 3) || gameState == 2 || gameState == 3) {
      if (s.Value("minesLeft") != prev->Value("minesLeft") && pg == gameState) return Fail("minesLeft after the end");
      return true;
    }
    int delta = 0;
    bool opened = false;
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < columns; ++c) {
        const char a = Cell(*prev, c, r, 1), b = Cell(s, c, r, 1);
        if (a == '.' && b == 'F') --delta;
        if (a == 'F' && b == '.') ++delta;
        opened = opened || (a != 'o' && b == 'o');
      }
    }
    // One flag a right press, or one in a step without any, and one more
    // in the step that closes a dialog: the press that opened it goes on
    // with the mouse state the dialog left, and the right presses made
    // meanwhile reach the next pass.
    const int most = std::max(1, rightPresses_) + (prev->Text("dialog") == "none" ? 0 : 1);
    if (std::abs(delta) > most) return Fail("more flags in one step than presses:\n" + prev->state + "\n" + s.state);
    // A flag set and its cell opened in the same step keeps its count: the
    // release opens a flagged cell without giving its flag back.
    const int change = s.Value("minesLeft") - prev->Value("minesLeft");
    if (opened ? std::abs(change) > most : change != delta) {
      return Fail("minesLeft changed by other than a flag:\n" + prev->state + "\n" + s.state);
    }
    return true;
  }

  // Whatever came before, once no button is held a left click on a covered
  // cell without a mine of a running game opens it: the mouse is never left
  // stuck by an earlier click of any button.
  bool ProbeTheMouse(Snapshot& s) {
    const int gameState = s.Value("gameState");
    if (s.Text("dialog") != "none" || s.Value("dragging") == 1 || s.Value("minesPlaced") != 1 ||
        (gameState != 0 && gameState != 1)) {
      return true;
    }
    // Let go of every button first, as a hand would.
    for (const char* b : {"left", "right", "middle"}) {
      if (!Do(std::string("release ") + b)) return false;
    }
    if (!Do("wait 5")) return false;
    s = Query();
    if (!same_) return false;
    if (s.Value("gameState") != 0 || s.Text("dialog") != "none") return true;
    for (int r = 0; r < s.Value("rows"); ++r) {
      for (int c = 0; c < s.Value("columns"); ++c) {
        if (Cell(s, c, r, 0) == '*' || Cell(s, c, r, 1) != '.') continue;
        const int x = s.Value("boardLeft") + 16 * c + 8, y = s.Value("boardTop") + 16 * r + 8;
        for (const std::string& line :
             {"move " + std::to_string(x) + " " + std::to_string(y), std::string("press left"),
              std::string("release left"), std::string("wait 5")}) {
          if (!Do(line)) return false;
        }
        s = Query();
        if (!same_) return false;
        if (Cell(s, c, r, 1) != 'o') return Fail("a left click on a covered cell did not open it: " + s.state);
        return true;
      }
    }
    return true;
  }

  bool CheckFile(const Snapshot& last) {
    veska::SavedState want;
    want.settings = {static_cast<int16_t>(last.Value("level")), static_cast<int16_t>(last.Value("columns")),
                     static_cast<int16_t>(last.Value("rows")), static_cast<int16_t>(last.Value("mineCount"))};
    for (size_t i = 0; i < 3; ++i) {
      std::istringstream in(last.records[i]);
      std::string hex;
      int time = 0;
      in >> time >> hex;
      want.records.bestTime[i] = static_cast<int16_t>(time);
      for (size_t k = 0; k < veska::kNameLength; ++k) {
        want.records.bestName[i][k] = static_cast<uint8_t>(std::stoi(hex.substr(2 * k, 2), nullptr, 16));
      }
    }
    auto bytes = testing_support::ReadFile(dir_ + "/VESKA.CFG");
    // What followed the 71 bytes is kept.
    if (bytes.size() != veska::kFileSize + tail_.size() ||
        !std::equal(tail_.begin(), tail_.end(), bytes.begin() + veska::kFileSize)) {
      return Fail("the bytes after the 71 were not kept");
    }
    bytes.resize(veska::kFileSize);
    // Closed during the name entry, the name typed so far is stored: only
    // that level's name can differ from the last answer.
    const bool naming = last.Text("dialog") == "newrecord";
    // Closed in the settings dialog, what was chosen there is applied: a
    // preset level's board, or for the custom level fields not asked here.
    const bool choosing = last.Text("dialog") == "settings";
    if (choosing) {
      if (auto p = veska::PresetFor(want.settings.level)) {
        want.settings.columns = p->columns;
        want.settings.rows = p->rows;
        want.settings.mineCount = p->mineCount;
      } else {
        const veska::Settings got = veska::Decode(bytes).settings;
        want.settings.columns = got.columns;
        want.settings.rows = got.rows;
        want.settings.mineCount = got.mineCount;
      }
    }
    const size_t namingLevel = static_cast<size_t>(last.Value("level"));
    if (!naming && bytes != veska::Encode(want)) return Fail("VESKA.CFG does not hold what the game said");
    // And what the next start reads from it is what the game had.
    const veska::SavedState back = veska::Decode(bytes);
    if (back.settings.level != want.settings.level || back.settings.columns != want.settings.columns ||
        back.settings.rows != want.settings.rows || back.settings.mineCount != want.settings.mineCount) {
      return Fail("the settings read back differ from the game's");
    }
    for (size_t i = 0; i < 3; ++i) {
      if (back.records.bestTime[i] != want.records.bestTime[i]) return Fail("a best time read back differs");
      if (!(naming && i == namingLevel) && back.records.bestName[i] != want.records.bestName[i]) {
        return Fail("a name read back differs");
      }
    }
    return true;
  }

  int Pick(int n) { return static_cast<int>(rng_() % static_cast<uint64_t>(n)); }
  int Range(int lo, int hi) { return lo + Pick(hi - lo + 1); }

  // A place biased towards what can be clicked now.
  std::pair<int, int> Place(const Snapshot& s) {
    const int L = s.Value("boardLeft"), T = s.Value("boardTop");
    const int R = s.Value("boardRight"), B = s.Value("boardBottom");
    if (s.Text("dialog") != "none") {
      switch (Pick(6)) {
        case 0: return {Range(260, 328), 214 + 15 * Pick(4)};                                 // level rows
        case 1: return {std::vector<int>{280, 340, 400}[static_cast<size_t>(Pick(3))], 300};  // fields
        case 2: return {Range(414, 428), Range(182, 196)};                                    // close buttons
        case 3: return {Range(310, 370), Range(288, 308)};                                    // OK
        case 4: return {Range(200, 480), Range(180, 320)};
        default: break;
      }
    }
    switch (Pick(6)) {
      case 0: return {Range(L - 11, L + 154), Range(T - 63, T - 54)};  // the menu
      case 1: return {Range(s.Value("faceX"), s.Value("faceX") + 19), Range(s.Value("faceY"), s.Value("faceY") + 19)};
      case 2:
      case 3: return {Range(L, R), Range(T, B)};                     // the board
      case 4: return {Range(L - 12, R - 8), Range(T - 83, T - 67)};  // the title bar
      default: return {Range(0, 639), Range(0, 479)};
    }
  }

  static bool OnCloseButton(const Snapshot& s, int x, int y) {
    const int R = s.Value("boardRight"), T = s.Value("boardTop");
    return R - 8 <= x && x <= R + 10 && T - 84 <= y && y <= T - 66;
  }

  std::vector<std::string> NextStep(const Snapshot& s) {
    std::vector<std::string> lines;
    auto [x, y] = Place(s);
    const auto pointer = copy_->machine.Mouse().Peek();
    const bool pointerOnClose = OnCloseButton(s, pointer.x, pointer.y);
    static const char* kButtons[] = {"left", "right", "middle"};
    static const char* kKeys[] = {"enter", "esc",  "tab",  "shift+tab", "backspace", "up",  "f1",  "shift",
                                  "48",    "49",   "53",   "57",        "65",        "97",  "130", "255",
                                  "32",    "down", "left", "right",     "f2",        "102", "70"};
    // Space and Enter click left where the pointer is: not on the close
    // button, which would end the program.
    auto key = [&](bool onClose) {
      const char* k = kKeys[Pick(static_cast<int>(std::size(kKeys)))];
      const std::string name = k;
      return onClose && (name == "enter" || name == "32") ? std::string("key esc") : "key " + name;
    };
    static const char* kTexts[] = {"12", "999", "Ana", "é ç ô", "  x  ", "30", "abcdefghijklmnopqrstu"};
    switch (Pick(10)) {
      case 0:
      case 1:
        if (OnCloseButton(s, x, y)) x = 0;
        lines.push_back("move " + std::to_string(x) + " " + std::to_string(y));
        break;
      case 2:
        if (!pointerOnClose) lines.push_back(std::string("press ") + kButtons[Pick(3)]);
        break;
      case 3: lines.push_back(std::string("release ") + kButtons[Pick(3)]); break;
      case 4: {  // a click where it lands
        if (OnCloseButton(s, x, y)) break;
        lines.push_back("move " + std::to_string(x) + " " + std::to_string(y));
        const char* b = Pick(4) == 0 ? "right" : "left";
        lines.push_back(std::string("press ") + b);
        lines.push_back(std::string("release ") + b);
        break;
      }
      case 5: lines.push_back(key(pointerOnClose)); break;
      case 6: lines.push_back(std::string("type ") + kTexts[Pick(static_cast<int>(std::size(kTexts)))]); break;
      case 7: {  // a drag of the window
        const int L = s.Value("boardLeft"), T = s.Value("boardTop");
        lines.push_back("move " + std::to_string(L + 20) + " " + std::to_string(T - 75));
        lines.push_back("wait 2");
        lines.push_back("press left");
        lines.push_back("wait 2");
        int tx = Range(0, 639), ty = Range(0, 479);
        lines.push_back("move " + std::to_string(tx) + " " + std::to_string(ty));
        lines.push_back("wait 5");
        lines.push_back("release left");
        break;
      }
      case 8: {  // a burst of changes of any button, moves and keys, faster than a pass
        bool onClose = pointerOnClose;
        for (int i = Range(2, 6); i > 0; --i) {
          switch (Pick(4)) {
            case 0: {
              auto [bx, by] = Place(s);
              if (OnCloseButton(s, bx, by)) bx = 0;
              lines.push_back("move " + std::to_string(bx) + " " + std::to_string(by));
              onClose = false;
              break;
            }
            case 1:
              if (!onClose) lines.push_back(std::string("press ") + kButtons[Pick(3)]);
              break;
            case 2: lines.push_back(std::string("release ") + kButtons[Pick(3)]); break;
            default: lines.push_back(key(onClose)); break;
          }
        }
        break;
      }
      default: break;
    }
    const int w = Pick(10) == 0 ? Range(0, 2000) : Range(0, 60);
    lines.push_back("wait " + std::to_string(w));
    return lines;
  }

  std::mt19937_64 rng_;
  std::string dir_, stepDir_;
  int64_t startMicros_ = 0;
  std::unique_ptr<Copy> copy_, stepwise_;
  bool same_ = true;
  int rightPresses_ = 0;  // in the step being checked
  std::string script_;
  std::string why_;
  std::vector<uint8_t> tail_;  // bytes after the 71 in the file the run started with
  long checks_ = 0;
};

std::string Clock(int64_t micros) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld.%02lld", static_cast<long long>(micros / 3'600'000'000),
                static_cast<long long>(micros / 60'000'000 % 60), static_cast<long long>(micros / 1'000'000 % 60),
                static_cast<long long>(micros / 10'000 % 100));
  return buf;
}

}  // namespace

int main(int argc, char** argv) {
  uint64_t seed = 1;
  long events = 1'000'000;
  double seconds = 1e9;
  int runs = 1'000'000;
  const char* usage = "usage: veska2-monkey [--seed N] [--events N] [--seconds S] [--runs N]\n";
  for (int i = 1; i < argc; i += 2) {
    const std::string a = argv[i];
    if (a == "--help") {
      std::cout << usage;
      return 0;
    }
    // Every option takes a number, all of it read; all but --seconds whole.
    const std::string value = i + 1 < argc ? argv[i + 1] : "";
    const auto whole = [&value](auto& out) {
      auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), out);
      return !value.empty() && value[0] != '-' && ec == std::errc() && end == value.data() + value.size();
    };
    char* end = nullptr;
    if (a == "--seconds" && !value.empty() && (seconds = std::strtod(value.c_str(), &end)) >= 0 && seconds <= 1e9 &&
        *end == '\0')
      continue;
    if ((a == "--seed" && whole(seed)) || (a == "--events" && whole(events)) || (a == "--runs" && whole(runs)))
      continue;
    std::cerr << "veska2-monkey: bad or incomplete argument '" << a << "'\n" << usage;
    return 2;
  }
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::microseconds(static_cast<int64_t>(seconds * 1e6));
  long total = 0;
  int run = 0;
  // Runs of up to 2000 steps each, every run a fresh folder and start time,
  // until the events or the time are used up.
  for (; run < runs && total < events && std::chrono::steady_clock::now() < deadline; ++run) {
    testing_support::TempDir dir;
    const uint64_t runSeed = seed + static_cast<uint64_t>(run);
    Monkey monkey(runSeed, dir.path());
    long done = 0;
    if (!monkey.Run(std::min(2000L, events - total), deadline, done)) {
      std::cerr << "monkey: seed " << runSeed << " broke an invariant after " << done << " steps: " << monkey.Why()
                << "\nreplay with: veska2-headless --time " << Clock(monkey.StartMicros()) << " SCRIPT\n"
                << "--- SCRIPT ---\n"
                << monkey.Script() << "--- END ---\n";
      return 1;
    }
    total += done;
  }
  std::cout << "monkey: " << total << " events in " << run << " runs from seed " << seed << ", no invariant broken\n"
            << "1 passed, 0 failed\n";
  return 0;
}
