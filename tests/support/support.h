#pragma once
// Helpers shared by the test suites.
#include <array>
#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "game/play/game.h"
#include "platform/headless/headless_machine.h"
#include "platform/headless/script_engine.h"
#include "platform/machine.h"

namespace testing_support {

// A fresh empty folder, removed with everything in it at the end.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// VESKA2 on a fresh headless machine with a script engine that answers the
// game's queries, for tests that drive it line by line or end it their own
// way (RunVeska runs a whole script on one).
struct DrivenVeska {
  explicit DrivenVeska(const platform::HeadlessOptions& options);
  platform::HeadlessMachine machine;
  veska::Game game;
  std::ostringstream out, err;
  platform::ScriptEngine engine;
};

struct ScriptResult {
  std::string out, err;
  int status = 0;
  std::vector<std::string> lines;  // out split into lines
};

// Runs VESKA2 headless on `script` in `dir` from the time of day `time`.
// With readOnlyFiles, the machine opens every file as one that cannot be
// written (what permissions do for anyone but root).
ScriptResult RunVeska(const std::string& script, const std::string& dir, const std::string& time = "12:00:00",
                      bool readOnlyFiles = false);
// Runs TIRMOL headless.
ScriptResult RunTirmol(const std::string& script, const std::string& time = "12:00:00", int64_t frameMicros = 1000);

// name=value from a `state` line.
int StateValue(const std::string& stateLine, const std::string& name);
std::string StateText(const std::string& stateLine, const std::string& name);

// A 64-bit FNV-1a hash of the visible picture (pixels through the palette).
uint64_t ScreenHash(const platform::Machine& machine);
// Writes the screen as a PNG under the build tree's tests/output folder.
void SaveShot(const platform::Machine& machine, const std::string& name);

std::vector<uint8_t> ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace testing_support

namespace testing_support {

// The game's font, built as the game builds it.
const std::array<std::array<uint16_t, 256>, 8>& GameFont();

// Script lines that query every pixel of `text` drawn at (x, y), and the
// answers expected when it is drawn in `colour` (non-glyph pixels are not
// queried).
std::string TextPixelQueries(const std::string& text, int x, int y);
std::string TextPixelAnswers(const std::string& text, int colour);

// The `state` lines of a run, the other lines, and lines joined again.
std::vector<std::string> States(const ScriptResult& r);
std::vector<std::string> Without(const ScriptResult& r, const std::string& prefix);
std::string Lines(const std::vector<std::string>& lines);

// What of `want` the end of a run does not show, "" when it shows all:
// blank-separated name=value pairs of the last `state` line, "exit=N" for
// the program's end, and "cellC,R=S" for the state ('.', 'o' or 'F') of
// cell (C, R) in the `board` answer that follows the last `state`.
std::string Unmet(const ScriptResult& r, const std::string& want);

// A script line per step of a left click on (x, y) in one pass.
std::string ClickAt(int x, int y);

// Places on the 9x9 window at its start-up place (boardLeft 248, boardTop
// 204), for the scripts: each inside the area it names.
struct Place {
  int x, y;
};
constexpr int kBoardLeft = 248, kBoardTop = 204;
constexpr Place CellCentre(int column, int row) { return {kBoardLeft + 16 * column + 8, kBoardTop + 16 * row + 8}; }
constexpr Place kNovo{260, 145}, kMudar{300, 145}, kRecord{350, 145};  // the menu items
constexpr Place kFace{315, 175};
constexpr Place kTitleBar{300, 128};
constexpr Place kCloseButton{392, 130};
std::string MoveTo(Place p);
std::string ClickAt(Place p);

// After `prefix`, the clicks that win the columns x rows game at (left,
// top): one covered cell without a mine at a time, found by running the
// script so far in `dir` and reading the board, so that the last click is
// the one that wins and none lands on the new-record dialog.
std::string ClearBoard(const std::string& prefix, const std::string& dir, int columns, int rows, int left, int top,
                       const std::string& time = "12:00:00");
// The same with clicks of another kind: `click` gives the lines that click
// cell `to` after the click on cell `from` (`start` before the first).
struct CellAt {
  int c, r;
};
std::string ClearBoardBy(const std::string& prefix, const std::string& dir, int columns, int rows,
                         const std::string& time, CellAt start,
                         const std::function<std::string(CellAt from, CellAt to)>& click);

// The cells of a `board` answer: true where a mine is.
std::vector<std::vector<bool>> MinesOf(const std::vector<std::string>& boardLines);

}  // namespace testing_support
