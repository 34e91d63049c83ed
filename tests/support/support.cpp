/*
 * Runs the two programs headless on a text script, collects what they print, and gives tests the
 * means to read, compare and build such scripts. A run makes a new machine, program and script
 * engine, adds query handlers, and hands the program to the engine as a callback; the printed text
 * comes back split into lines. The board and state readers then pick those lines apart by
 * position. The board solver sits on top of both: it runs a script, reads the mines from the
 * answer, and writes a longer script from them.
 */
#include "tests/support/support.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "demo/queries.h"
#include "demo/worm.h"
#include "game/play/game.h"
#include "game/queries.h"
#include "platform/headless/png_writer.h"
#include "platform/headless/script_engine.h"
#include "tests/support/reference_pictures.h"

namespace testing_support {

TempDir::TempDir() {
  // mkdtemp writes the final name over the X's in place, so the template has to be a writable
  // string, and path_ is taken from it only after the call succeeds.
  std::string tmpl = (std::filesystem::temp_directory_path() / "veska-test-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  path_ = tmpl;
}

TempDir::~TempDir() {
  std::error_code ec;
  // Entries cannot be deleted from a folder its owner may not write to, so the owner's rights are
  // added back before the removal. Both calls report through ec, which keeps the destructor from
  // throwing.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(path_, ec);
}

namespace {
ScriptResult Finish(std::ostringstream& out, std::ostringstream& err, int status) {
  ScriptResult r{out.str(), err.str(), status, {}};
  std::istringstream in(r.out);
  // getline keeps blank lines in the middle but adds none after the final newline, so
  // r.lines.back() is the last line really printed. Unmet relies on that for the exit line.
  std::string line;
  while (std::getline(in, line)) r.lines.push_back(line);
  return r;
}
}  // namespace

// Members are built in the order the struct declares them, so the machine and both streams exist
// before the engine that is given them.
DrivenVeska::DrivenVeska(const platform::HeadlessOptions& options)
    : machine(options), game(machine), engine(machine, out, err) {
  engine.AddQueries(veska::GameQueries(game, machine));
}

ScriptResult RunVeska(const std::string& script, const std::string& dir, const std::string& time, bool readOnlyFiles) {
  platform::HeadlessOptions options;
  options.dir = dir;
  options.readOnlyFiles = readOnlyFiles;
  options.skipIdleSpans = true;  // as the runner does
  // The parsed time is dereferenced as it is: `time` must be one that ParseTimeOfDay accepts.
  options.startMicros = *platform::ParseTimeOfDay(time);
  DrivenVeska v(options);
  auto& machine = v.machine;
  auto& engine = v.engine;
  // The handler answers by appending to `o` and returning true, and returns false for a command
  // that is not its own. It captures locals by reference, which is enough because the engine runs
  // within this function.
  engine.AddQueries([&](const std::string& c, const std::string& rest, std::string& o, std::string&) {
    if (c == "hash") {
      o += std::to_string(ScreenHash(machine)) + '\n';
      return true;
    }
    if (c == "save") {  // save NAME: a PNG for people to look at
      SaveShot(machine, rest);
      return true;
    }
    if (c == "compare") {  // compare NAME: "same" or what differs from tests/pictures/NAME.png
      const std::string why = CompareWithReference(machine, rest);
      o += (why.empty() ? "same" : why) + '\n';
      return true;
    }
    return false;
  });
  std::istringstream in(script);
  const int status = engine.Run(in, [&] { v.game.Run(); });
  return Finish(v.out, v.err, status);
}

ScriptResult RunTirmol(const std::string& script, const std::string& time, int64_t frameMicros) {
  platform::HeadlessOptions options;
  options.startMicros = *platform::ParseTimeOfDay(time);
  options.keyReadStepMicros = frameMicros;
  platform::HeadlessMachine machine(options);
  tirmol::WormDemo demo(machine);
  std::ostringstream out, err;
  platform::ScriptEngine engine(machine, out, err);
  engine.AddQueries(tirmol::DemoQueries(demo));
  engine.AddQueries([&](const std::string& c, const std::string& rest, std::string& o, std::string&) {
    if (c == "hash") {
      o += std::to_string(ScreenHash(machine)) + '\n';
      return true;
    }
    if (c == "compare") {
      const std::string why = CompareWithReference(machine, rest);
      o += (why.empty() ? "same" : why) + '\n';
      return true;
    }
    return false;
  });
  std::istringstream in(script);
  const int status = engine.Run(in, [&] { demo.Run(); });
  return Finish(out, err, status);
}

std::string StateText(const std::string& line, const std::string& name) {
  const std::string key = name + "=";
  size_t at = 0;
  while ((at = line.find(key, at)) != std::string::npos) {
    // A match counts only at the start of a word. In "ab=1 b=22" the name "b" is first found at 1,
    // after an 'a', so the search goes on from 3 and finds it at 5; with no blank after it the
    // value is the rest, "22".
    if (at == 0 || line[at - 1] == ' ') {
      const size_t end = line.find(' ', at);
      return line.substr(at + key.size(), end == std::string::npos ? std::string::npos : end - at - key.size());
    }
    at += key.size();
  }
  throw std::runtime_error("no " + name + " in: " + line);
}

int StateValue(const std::string& line, const std::string& name) { return std::stoi(StateText(line, name)); }

uint64_t ScreenHash(const platform::Machine& machine) {
  int w = 0, h = 0;
  const auto rgb = platform::ScreenRgb(machine, w, h);
  uint64_t hash = 1469598103934665603ull;
  for (uint8_t b : rgb) {
    // The order of the bytes matters, and the product wraps at 64 bits by design of unsigned
    // arithmetic. The width and height are not mixed in, just the colour bytes.
    hash ^= b;
    hash *= 1099511628211ull;
  }
  return hash;
}

void SaveShot(const platform::Machine& machine, const std::string& name) {
  const std::filesystem::path dir = std::filesystem::path(VESKA_TEST_OUTPUT);
  std::filesystem::create_directories(dir);
  int w = 0, h = 0;
  const auto rgb = platform::ScreenRgb(machine, w, h);
  std::string error;
  platform::WritePng((dir / (name + ".png")).string(), w, h, rgb, error);
}

// A file that cannot be opened reads as an empty vector, the same as an empty file.
std::vector<uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace testing_support

namespace testing_support {

const std::array<std::array<uint16_t, 256>, 8>& GameFont() {
  // Built on the first call and kept for the whole program, so the returned reference stays good.
  // The machine and the other pictures are needed just while building and go away with the lambda.
  static const veska::Font font = [] {
    platform::HeadlessMachine m;
    veska::Screen screen(m);
    veska::DataList data;
    veska::Font f{};
    veska::Pictures p;
    screen.EnterGraphicsMode();
    veska::BuildPictures(screen, data, f, p);
    return f;
  }();
  return font;
}

namespace {
template <typename Each>
void ForGlyphPixels(const std::string& text, Each each) {
  const auto& font = GameFont();
  for (size_t k = 0; k < text.size(); ++k) {
    for (int r = 0; r < 8; ++r) {
      // The font is indexed by row first, then by character. The cast keeps characters above 127
      // from becoming negative indexes.
      const uint16_t row = font[static_cast<size_t>(r)][static_cast<unsigned char>(text[k])];
      for (int b = 0; b < 8; ++b) {
        // Bit 15 is the leftmost pixel and the low eight bits are not looked at. For the third
        // character (k = 2) and b = 3, bit 12 is tested and the pixel reported is 19 to the right
        // of the text's start.
        if ((row >> (15 - b)) & 1) each(static_cast<int>(8 * k) + b, r);
      }
    }
  }
}
}  // namespace

std::string TextPixelQueries(const std::string& text, int x, int y) {
  std::string s;
  ForGlyphPixels(text,
                 [&](int dx, int dy) { s += "pixel " + std::to_string(x + dx) + " " + std::to_string(y + dy) + "\n"; });
  return s;
}

// Walks the same glyph pixels as TextPixelQueries, so the same text gives exactly one answer line
// per query line.
std::string TextPixelAnswers(const std::string& text, int colour) {
  std::string s;
  ForGlyphPixels(text, [&](int, int) { s += std::to_string(colour) + "\n"; });
  return s;
}

std::vector<std::string> States(const ScriptResult& r) {
  std::vector<std::string> s;
  for (const auto& l : r.lines) {
    // rfind with position 0 can match only at the start of the line, which makes it a prefix test.
    if (l.rfind("gameState=", 0) == 0) s.push_back(l);
  }
  return s;
}

std::vector<std::string> Without(const ScriptResult& r, const std::string& prefix) {
  std::vector<std::string> s;
  for (const auto& l : r.lines) {
    if (l.rfind(prefix, 0) != 0) s.push_back(l);
  }
  return s;
}

// Collects mismatches instead of stopping at the first, each with a leading blank. Something the
// run did not show counts as "nothing", but a name absent from an existing state line makes
// StateText throw.
std::string Unmet(const ScriptResult& r, const std::string& want) {
  const auto last = std::find_if(r.lines.rbegin(), r.lines.rend(),
                                 [](const std::string& l) { return l.rfind("gameState=", 0) == 0; });
  std::string unmet;
  std::istringstream in(want);
  std::string item;
  while (in >> item) {
    const size_t eq = item.find('=');
    const std::string name = item.substr(0, eq), value = item.substr(eq + 1);
    std::string got = "nothing";
    int c = 0, row = 0;
    if (name == "exit") {
      if (!r.lines.empty() && r.lines.back().rfind("exit ", 0) == 0) got = r.lines.back().substr(5);
    } else if (std::sscanf(name.c_str(), "cell%d,%d", &c, &row) == 2) {
      // The base of a reverse iterator points one past its element, here the first board row. For
      // "cell2,1" that is the second line after the state line, and the character at 3 * 2 + 1 =
      // 7.
      const auto line = last.base() + row;  // the board's rows follow the state line
      if (last != r.lines.rend() && line < r.lines.end() && line->size() > static_cast<size_t>(3 * c + 1)) {
        got = std::string(1, (*line)[static_cast<size_t>(3 * c + 1)]);
      }
    } else if (last != r.lines.rend()) {
      got = StateText(*last, name);
    }
    if (got != value) unmet += " " + name + "=" + got + " (want " + value + ")";
  }
  return unmet;
}

std::string Lines(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\n";
  return s;
}

std::string MoveTo(Place p) { return "move " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n"; }

std::string ClickAt(Place p) { return ClickAt(p.x, p.y); }

std::string ClickAt(int x, int y) {
  return "move " + std::to_string(x) + " " + std::to_string(y) + "\npress left\nrelease left\nwait 1\n";
}

namespace {
// The `rows` lines of every board answer in a run, in order.
std::vector<std::vector<std::string>> Boards(const ScriptResult& run, int rows) {
  const auto lines = Without(run, "gameState=");
  std::vector<std::vector<std::string>> boards;
  // Every line that is not a state line is taken as part of a board, so other output in front
  // would shift the blocks. A short rest is dropped: 20 lines with 9 rows give two boards and
  // leave two lines out.
  for (size_t i = 0; i + static_cast<size_t>(rows) <= lines.size(); i += static_cast<size_t>(rows)) {
    boards.emplace_back(lines.begin() + static_cast<std::ptrdiff_t>(i),
                        lines.begin() + static_cast<std::ptrdiff_t>(i) + rows);
  }
  return boards;
}

bool Covered(const std::vector<std::string>& board, int c, int r) {
  return board[static_cast<size_t>(r)][static_cast<size_t>(3 * c + 1)] == '.';
}
}  // namespace

std::string ClearBoard(const std::string& prefix, const std::string& dir, int columns, int rows, int left, int top,
                       const std::string& time) {
  // These clicks use absolute positions, so `from` is ignored and the start cell has no effect.
  // With left = 248, column 2 is clicked at 248 + 32 + 8 = 288, the middle of its 16-pixel cell.
  return ClearBoardBy(prefix, dir, columns, rows, time, {0, 0},
                      [&](CellAt, CellAt to) { return ClickAt(left + 16 * to.c + 8, top + 16 * to.r + 8); });
}

std::string ClearBoardBy(const std::string& prefix, const std::string& dir, int columns, int rows,
                         const std::string& time, CellAt start,
                         const std::function<std::string(CellAt from, CellAt to)>& click) {
  // The probes run on a copy of the folder: what they write (a record the
  // probe's later clicks accept) must not change the real run's start.
  TempDir scratch;
  auto run = [&](const std::string& script) {
    // Each run must begin from the same settings, so the file left by the run before is removed
    // even when `dir` has none to copy.
    std::filesystem::remove(scratch.File("VESKA.CFG"));
    if (std::filesystem::exists(dir + "/VESKA.CFG")) {
      std::filesystem::copy_file(dir + "/VESKA.CFG", scratch.File("VESKA.CFG"));
    }
    return RunVeska(script, scratch.path(), time);
  };
  // The mines are laid at the game's first release: make one when the
  // prefix has not, on the first cell, which is never a mine.
  std::string clicks;
  auto boards = Boards(run(prefix + "board\n"), rows);
  if (boards.empty()) return {};
  CellAt from = start;
  if (boards.back()[0].find('*') == std::string::npos) {
    clicks = click(from, {0, 0});
    from = {0, 0};
    boards = Boards(run(prefix + clicks + "board\n"), rows);
    if (boards.empty()) return {};
  }
  const auto mines = MinesOf(boards.back());
  // One probe: before each click on a cell without a mine, the board says
  // whether the cell is still covered (a flood may have opened it). The
  // clicks kept are those on covered cells, so the last one wins.
  std::vector<CellAt> candidates;
  std::string probe = prefix + clicks;
  CellAt probed = from;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      // Mines are left out of the probe altogether, so its clicks do not end the game by hitting
      // one.
      if (mines[static_cast<size_t>(r)][static_cast<size_t>(c)]) continue;
      candidates.push_back({c, r});
      // The board is asked for before the click, so answer k belongs to candidates[k]. This
      // pairing needs a prefix that asks for no board itself.
      probe += "board\n" + click(probed, {c, r});
      probed = {c, r};
    }
  }
  boards = Boards(run(probe), rows);
  for (size_t k = 0; k < candidates.size() && k < boards.size(); ++k) {
    if (Covered(boards[k], candidates[k].c, candidates[k].r)) {
      // The click is made anew instead of reusing the probe's: there it started from the previous
      // candidate, here from the last cell kept, which differs once a flood has let some be
      // skipped.
      clicks += click(from, candidates[k]);
      from = candidates[k];
    }
  }
  return clicks;
}

std::vector<std::vector<bool>> MinesOf(const std::vector<std::string>& lines) {
  std::vector<std::vector<bool>> mines;
  for (const std::string& line : lines) {
    std::vector<bool> row;
    // Cells are three characters apart with the value first, so "*. 1o" is read at 0 and 3 and
    // gives true, false. A mine that was hit, 'X', counts as well.
    for (size_t i = 0; i < line.size(); i += 3) row.push_back(line[i] == '*' || line[i] == 'X');
    mines.push_back(row);
  }
  return mines;
}

}  // namespace testing_support
