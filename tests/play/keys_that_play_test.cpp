// Playing by keys in the main loop: the arrows move the pointer from cell
// centre to cell centre, Space and Enter click left, F right, F2 starts a
// new game; every other key is dropped, and the dialogs keep their keys.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/support.h"

using testing_support::CellAt;
using testing_support::CellCentre;
using testing_support::ClearBoardBy;
using testing_support::Lines;
using testing_support::MoveTo;
using testing_support::ReadFile;
using testing_support::RunVeska;
using testing_support::States;
using testing_support::StateText;
using testing_support::StateValue;
using testing_support::TempDir;
using testing_support::Unmet;
using testing_support::Without;

namespace {

// The arrows from one cell to another, then the click key.
std::string KeysTo(CellAt from, CellAt to, const std::string& click) {
  std::string s;
  for (int c = from.c; c < to.c; ++c) s += "key right\n";
  for (int c = from.c; c > to.c; --c) s += "key left\n";
  for (int r = from.r; r < to.r; ++r) s += "key down\n";
  for (int r = from.r; r > to.r; --r) s += "key up\n";
  return s + click + "wait 1\n";
}

// The last `state` line of a run.
std::string LastState(const testing_support::ScriptResult& r) {
  const auto s = States(r);
  return s.empty() ? "" : s.back();
}

}  // namespace

TEST(KeysThatPlay, AWholeGameWonByKeysAlone) {
  // Each board: its clock (the mines' seed), its level, where the mouse
  // left the pointer (nowhere, between two cells' centres, off the board)
  // and the key that clicks. The first arrow puts the pointer on the cell
  // under it, or on the top-left cell from off the board.
  const struct {
    const char* what;
    const char* time;
    uint8_t level;
    std::string place;
    CellAt first;
    const char* click;
    int columns, rows;
  } cases[] = {
      {"beginner, Space, the pointer where it starts", "12:00:00", 0, "", {0, 0}, "key 32\n", 9, 9},
      {"beginner, Enter, the pointer on a cell", "07:31:05", 0, MoveTo({301, 251}), {3, 2}, "key enter\n", 9, 9},
      {"intermediate, Space, the pointer off the board", "21:09:44", 1, MoveTo({20, 20}), {0, 0}, "key 32\n", 16, 16},
  };
  for (const auto& c : cases) {
    TempDir dir;
    if (c.level > 0) testing_support::WriteFile(dir.File("VESKA.CFG"), {c.level, 0, 9, 0, 9, 0, 10, 0});
    const std::string start = c.place + "wait 2\nkey down\nkey up\n" + c.click + "wait 1\n";
    const std::string keys = ClearBoardBy(start, dir.path(), c.columns, c.rows, c.time, c.first,
                                          [&](CellAt from, CellAt to) { return KeysTo(from, to, c.click); });
    ASSERT_FALSE(keys.empty()) << c.what;
    EXPECT_EQ(keys.find("move"), std::string::npos) << c.what;
    EXPECT_EQ(keys.find("press"), std::string::npos) << c.what;
    const auto r = RunVeska(start + keys + "wait 100\nstate\n", dir.path(), c.time);
    EXPECT_EQ(Unmet(r, "gameState=3 timer=off dialog=newrecord"), "") << c.what << "\n" << r.err;
  }
}

TEST(KeysThatPlay, ArrowsGoFromCentreToCentreAndStopAtTheEdges) {
  TempDir dir;
  const struct {
    std::string keys;
    int x, y;
  } cases[] = {
      {"key right\n", CellCentre(0, 0).x, CellCentre(0, 0).y},  // from off the board: the top-left cell
      {"key right\nkey right\nkey down\n", CellCentre(1, 1).x, CellCentre(1, 1).y},
      {"key left\nkey up\nkey left\nkey up\n", CellCentre(0, 0).x, CellCentre(0, 0).y},
      {MoveTo({300, 250}) + "wait 2\nkey left\n", CellCentre(3, 2).x, CellCentre(3, 2).y},  // the cell under it
      {MoveTo(CellCentre(3, 2)) + "wait 2\nkey left\n", CellCentre(2, 2).x, CellCentre(2, 2).y},
      {MoveTo(CellCentre(8, 8)) + "wait 2\nkey right\nkey down\n", CellCentre(8, 8).x, CellCentre(8, 8).y},
      {MoveTo({400, 150}) + "wait 2\nkey down\n", CellCentre(0, 0).x, CellCentre(0, 0).y},
  };
  for (const auto& c : cases) {
    const auto r = RunVeska(c.keys + "wait 2\nstate\n", dir.path());
    EXPECT_EQ(StateValue(LastState(r), "pointerX"), c.x) << c.keys;
    EXPECT_EQ(StateValue(LastState(r), "pointerY"), c.y) << c.keys;
  }
}

TEST(KeysThatPlay, FFlagsAndUnflagsTheCellUnderThePointer) {
  TempDir dir;
  // F flags, F (or f) again unflags, the mines counter following; on an
  // open cell F does nothing.
  const auto r = RunVeska(
      "key right\nkey right\ntype f\nwait 2\nstate\nboard\n"
      "type F\nwait 2\nstate\nboard\n"
      "key 32\nwait 2\ntype f\nwait 2\nstate\nboard\n",
      dir.path());
  const auto s = States(r);
  ASSERT_EQ(s.size(), 3u) << r.err;
  const auto boards = Without(r, "gameState=");
  ASSERT_EQ(boards.size(), 3u * 9) << r.err;
  const struct {
    const char* cell;  // the state of cell (1, 0)
    int minesLeft;
  } want[] = {{"F", 9}, {".", 10}, {"o", 10}};
  for (size_t k = 0; k < std::size(want); ++k) {
    EXPECT_EQ(boards[9 * k].substr(4, 1), want[k].cell) << k;
    EXPECT_EQ(StateValue(s[k], "minesLeft"), want[k].minesLeft) << k;
  }
}

TEST(KeysThatPlay, F2StartsANewGameUnlessAMouseButtonIsHeld) {
  const std::string opened = MoveTo(CellCentre(4, 4)) + "wait 2\nkey 32\nwait 1500\n";
  const struct {
    const char* what;
    std::string keys, want;
  } cases[] = {
      {"F2 alone", "key f2\nwait 2\n",
       "gameState=0 minesPlaced=0 elapsedSeconds=0 timer=off pointerX=320 pointerY=276 cell0,0=."},
      {"F2 with the left button held on a cell",
       MoveTo(CellCentre(0, 8)) + "wait 2\npress left\nwait 2\nkey f2\nwait 2\nrelease left\nwait 2\n",
       "minesPlaced=1 cell4,4=o"},
      {"F2 with the right button held", "press right\nwait 2\nkey f2\nwait 2\nrelease right\nwait 2\n",
       "minesPlaced=1 cell4,4=o"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    const auto r = RunVeska(opened + c.keys + "state\nboard\n", dir.path(), "09:00:00");
    EXPECT_EQ(Unmet(r, c.want), "") << c.what << "\n" << r.err;
  }
}

TEST(KeysThatPlay, ASpaceWhileTheMouseHoldsTheLeftButtonIsDropped) {
  TempDir dir;
  // The mouse's press and release stay one click: the key adds no press and
  // takes away no release.
  const auto r = RunVeska(MoveTo(CellCentre(2, 2)) +
                              "wait 2\npress left\nwait 2\nkey 32\nwait 2\nstate\nrelease left\nwait 2\nstate\nboard\n",
                          dir.path());
  const auto s = States(r);
  ASSERT_EQ(s.size(), 2u) << r.err;
  EXPECT_EQ(StateValue(s[0], "minesPlaced"), 0) << "still held";
  EXPECT_EQ(Unmet(r, "minesPlaced=1 cell2,2=o"), "");
}

TEST(KeysThatPlay, EveryOtherKeyIsStillReadAndDropped) {
  const std::string before = MoveTo(CellCentre(4, 4)) + "wait 2\n";
  const std::string after = "wait 20\nhash\nstate\nboard\n";
  TempDir dir;
  const auto none = RunVeska(before + after, dir.path());
  ASSERT_FALSE(none.lines.empty()) << none.err;
  const char* keys[] = {"key esc",  "key tab",  "key shift+tab", "key backspace", "key home", "key end",
                        "key pgup", "key pgdn", "key ins",       "key del",       "key f1",   "key f3",
                        "key f10",  "key f12",  "key 6",         "type g",        "type 7",   "type é"};
  for (const char* key : keys) {
    const auto r = RunVeska(before + key + "\n" + after, dir.path());
    EXPECT_EQ(r.lines, none.lines) << key;
  }
}

TEST(KeysThatPlay, TheDialogsKeepTheirKeys) {
  TempDir dir;
  const std::string settings = MoveTo(testing_support::kMudar) + "wait 2\npress left\nrelease left\nwait 100\n";
  // In the settings dialog the play keys click nothing and move nothing;
  // Tab still moves the focus (its frame's first pixel), Escape closes it.
  const auto r = RunVeska(settings +
                              "key right\nkey down\nkey 32\ntype f\nkey f2\nwait 300\nstate\n"
                              "key tab\nwait 100\npixel 261 289\nkey esc\nwait 300\nstate\nboard\n",
                          dir.path());
  const auto s = States(r);
  ASSERT_EQ(s.size(), 2u) << r.err;
  EXPECT_EQ(StateText(s[0], "dialog"), "settings");
  EXPECT_EQ(StateValue(s[0], "pointerX"), testing_support::kMudar.x);
  EXPECT_EQ(StateValue(s[0], "pointerY"), testing_support::kMudar.y);
  EXPECT_EQ(Without(r, "gameState=")[0], "8") << "Tab framed the first field";
  EXPECT_EQ(Unmet(r, "dialog=none minesPlaced=0 level=0 cell0,0=."), "");
}

namespace {

// A beginner game at 12:00:00 won by keys alone, the record named with the
// keys that play: "F f" has an F and a blank.
std::string KeyWin(const std::string& dir) {
  const std::string start = "key right\nkey 32\nwait 1\n";
  return start + ClearBoardBy(start, dir, 9, 9, "12:00:00", {0, 0},
                              [](CellAt from, CellAt to) { return KeysTo(from, to, "key 32\n"); });
}
const std::string kNamed = "wait 300\ntype F f\nwait 100\nkey enter\nwait 300\n";

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

TEST(KeysThatPlay, ARecordNamedWithFAndABlank) {
  TempDir dir;
  const auto r = RunVeska(KeyWin(dir.path()) + kNamed + "state\nrecords\n", dir.path());
  EXPECT_EQ(Unmet(r, "gameState=3 dialog=none"), "") << r.err;
  ASSERT_GE(r.lines.size(), 3u);
  // The name, 19 bytes padded with blanks: "F f" then 16 blanks.
  const std::string name = r.lines[r.lines.size() - 3];
  EXPECT_EQ(name.substr(name.find(' ') + 1, 6), "462066") << name;
}

#ifdef VESKA_HEADLESS
namespace {

// Runs the runner on a script file in `dir`; its output.
std::string RunRunner(const TempDir& dir, const std::string& name, const std::string& script,
                      const std::string& options = "") {
  {
    std::ofstream out(dir.File(name), std::ios::binary);
    out << script;
  }
  const std::string command = std::string(VESKA_HEADLESS) + " --dir " + dir.path() + " " + options + dir.File(name) +
                              " >" + dir.File("out") + " 2>&1";
  const int status = std::system(command.c_str());
  return ReadText(dir.File("out")) + (status == 0 ? "" : "status " + std::to_string(status));
}

}  // namespace

TEST(KeysThatPlay, AKeyboardGamesReplayReplaysExactly) {
  TempDir played, again, twice;
  const std::string named = kNamed + "close\nwait 10\n";
  EXPECT_EQ(RunRunner(played, "game.txt", KeyWin(played.path()) + named), "exit 0\n");
  const std::string replay = ReadText(played.File("VESKA-1.REP"));
  // The keys are the input; the clicks they made are not input of their own.
  EXPECT_NE(replay.find("\nkey right\n"), std::string::npos) << replay;
  EXPECT_EQ(replay.find("press"), std::string::npos) << replay;
  // Replayed by the runner, with the same name typed after it, the game is
  // won again in the same time; that replay, replayed, writes itself again.
  EXPECT_EQ(RunRunner(again, "named.rep", replay + named), "exit 0\n");
  EXPECT_EQ(ReadFile(again.File("VESKA.CFG")), ReadFile(played.File("VESKA.CFG")));
  const std::string replayed = ReadText(again.File("VESKA-1.REP"));
  EXPECT_EQ(RunRunner(twice, "named.rep", replayed + named), "exit 0\n");
  EXPECT_EQ(ReadText(twice.File("VESKA-1.REP")), replayed);
  // Its RawVF export lists the moves and clicks the keys made: a left
  // press and release for each Space, from the first on the board.
  TempDir exported;
  EXPECT_EQ(RunRunner(exported, "game.rep", replay, "--rawvf " + exported.File("game.rawvf") + " "), "");
  const std::string rawvf = ReadText(exported.File("game.rawvf"));
  size_t spaces = 0, presses = 0, releases = 0;
  for (size_t at = replay.find("\nkey 32\n"); at != std::string::npos; at = replay.find("\nkey 32\n", at + 1)) ++spaces;
  std::istringstream lines(rawvf);
  for (std::string line; std::getline(lines, line);) {
    presses += line.find(" lc ") != std::string::npos;
    releases += line.find(" lr ") != std::string::npos;
  }
  EXPECT_EQ(rawvf.substr(rawvf.find("Events:\n") + 8, 9), "0.000 lc ") << rawvf;
  EXPECT_EQ(presses, spaces) << rawvf;
  EXPECT_EQ(releases, spaces) << rawvf;
  EXPECT_NE(rawvf.find(" mv "), std::string::npos) << rawvf;
}
#endif
