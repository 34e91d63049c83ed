// The whole game through its script runner: the main loop's hit areas,
// the drag, the face and close buttons, the settings file at start and end.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "tests/support/support.h"

using testing_support::ClickAt;
using testing_support::Lines;
using testing_support::ReadFile;
using testing_support::RunVeska;
using testing_support::States;
using testing_support::StateText;
using testing_support::StateValue;
using testing_support::TempDir;
using testing_support::Unmet;
using testing_support::Without;

namespace {

// A 9x9 game at its start-up place: boardLeft 248, boardTop 204.
constexpr int kCell00X = 256, kCell00Y = 212;

}  // namespace

// The three menu items lie side by side and their edges are inclusive: x 237 to 283 is item 1, 284
// to 339 item 2 and 340 to 402 item 3, for y 141 to 150. A menuHover of 0 means the pointer is on
// no item.
TEST(MainLoop, NovoHoverBoundaries) {
  TempDir dir;
  const struct {
    int x, y, hover;
  } cases[] = {{237, 141, 1}, {236, 141, 0}, {283, 150, 1}, {283, 151, 0}, {284, 150, 2},
               {339, 141, 2}, {340, 141, 3}, {402, 141, 3}, {403, 141, 0}, {300, 140, 0}};
  // One run serves the whole table: the script asks for the state once per case, in table order,
  // so answer i belongs to cases[i]. The wait lets the loop see the move before the question.
  std::string script;
  for (const auto& c : cases) script += "move " + std::to_string(c.x) + " " + std::to_string(c.y) + "\nwait 2\nstate\n";
  const auto r = RunVeska(script, dir.path());
  const auto s = States(r);
  ASSERT_EQ(s.size(), std::size(cases)) << r.err;
  for (size_t i = 0; i < s.size(); ++i) EXPECT_EQ(StateValue(s[i], "menuHover"), cases[i].hover) << i;
}

// The press lands at y 175, below the menu row, so the button is held on something other than a
// menu item. Colour 9 is an item drawn normal and 5 an item highlighted. The second probe follows
// the release with no move in between: the highlight has to catch up with a pointer that stands
// still.
TEST(MainLoop, HoverHighlightFreezesWhileTheLeftButtonIsHeld) {
  TempDir dir;
  const auto r = RunVeska(
      "move 260 175\nwait 2\npress left\nwait 2\n"
      "move 300 145\nwait 2\npixel 290 139\n"  // over " Mudar ": not highlighted
      "release left\nwait 2\npixel 290 139\n"  // now it is
      "move 240 145\nwait 2\npixel 290 139\npixel 240 139\n",
      dir.path());
  ASSERT_EQ(r.lines.size(), 4u) << r.err;
  EXPECT_EQ(r.lines[0], "9");
  EXPECT_EQ(r.lines[1], "5");
  EXPECT_EQ(r.lines[2], "9") << "moving on redraws the old item normal";
  // x 240 belongs to the first item, which takes the highlight over as the second gives it up.
  EXPECT_EQ(r.lines[3], "5");
}

// The script never releases the button: the press alone must open the dialog, and Escape must
// close it with the button still down.
TEST(MainLoop, ARightClickOnRecordOpensTheBestTimes) {
  TempDir dir;
  const auto r = RunVeska("move 350 145\nwait 2\npress right\nwait 200\nstate\nkey esc\nwait 200\nstate\n", dir.path());
  const auto s = States(r);
  ASSERT_EQ(s.size(), 2u) << r.err;
  EXPECT_EQ(StateText(s[0], "dialog"), "besttimes");
  EXPECT_EQ(StateText(s[1], "dialog"), "none");
}

// minesPlaced tells the old game from a new one: it turns 1 when the first cell is opened and 0
// again with a new game. A 1 after the two half clicks therefore means that the face did nothing.
TEST(MainLoop, FaceButtonNeedsPressAndReleaseOnIt) {
  TempDir dir;
  const std::string clickCell = ClickAt(kCell00X + 64, kCell00Y + 64);
  // The steps depend on where the one before left the pointer. The second press has no move of its
  // own because the pointer still stands at (200, 400), and the last press finds it already on the
  // face.
  const auto r =
      RunVeska(clickCell +
                   "wait 100\nstate\n"
                   // press on the face, release elsewhere: nothing
                   "move 315 175\nwait 2\npress left\nwait 2\nmove 200 400\nwait 2\nrelease left\nwait 2\nstate\n"
                   // press elsewhere, release on the face: nothing
                   "press left\nwait 2\nmove 315 175\nwait 2\nrelease left\nwait 2\nstate\n"
                   // press and release on it: a new game, the clock stopped
                   "press left\nwait 2\nrelease left\nwait 2\nstate\n",
               dir.path());
  const auto s = States(r);
  ASSERT_EQ(s.size(), 4u) << r.err;
  EXPECT_EQ(StateValue(s[0], "minesPlaced"), 1);
  EXPECT_EQ(StateValue(s[1], "minesPlaced"), 1);
  EXPECT_EQ(StateValue(s[2], "minesPlaced"), 1);
  EXPECT_EQ(StateValue(s[3], "minesPlaced"), 0);
  EXPECT_EQ(StateValue(s[3], "elapsedSeconds"), 0);
  EXPECT_EQ(StateText(s[3], "timer"), "off");
}

// The press arms the button, and it stays armed while the pointer is dragged off it; just the
// picture changes, from 8 (pressed) to 15 (raised). The place of the release decides whether it
// acts.
TEST(MainLoop, CloseButtonPressedOffAndBackOnEndsTheProgramAndSaves) {
  TempDir dir;
  const auto r = RunVeska(
      "wait 5\n"
      "move 390 128\nwait 2\npress left\nwait 2\npixel 386 122\n"
      "move 300 128\nwait 2\npixel 386 122\nstate\n"
      "move 390 128\nwait 2\npixel 386 122\nrelease left\nwait 2\necho not reached\n",
      dir.path());
  // The answers come in script order: pixel, pixel, state, pixel, then the exit line. With the
  // exit line last, the echo after the release cannot have been answered.
  ASSERT_GE(r.lines.size(), 5u) << r.err;
  EXPECT_EQ(r.lines[0], "8") << "pressed";
  EXPECT_EQ(r.lines[1], "15") << "raised while the pointer is off it";
  EXPECT_EQ(StateValue(r.lines[2], "buttonArmed"), 1);
  EXPECT_EQ(r.lines[3], "8");
  EXPECT_EQ(r.lines.back(), "exit 0");
  EXPECT_EQ(ReadFile(dir.File("VESKA.CFG")).size(), 71u);
}

// A release off the button must disarm it. The pointer then comes back without a new press and
// finds it raised, 15; a button still armed would be drawn pressed, 8.
TEST(MainLoop, CloseButtonReleasedOffItStaysRaisedAndTheProgramRuns) {
  TempDir dir;
  const auto r = RunVeska(
      "move 390 128\nwait 2\npress left\nwait 2\nmove 300 300\nwait 2\nrelease left\nwait 2\n"
      "move 390 128\nwait 2\npixel 386 122\nstate\n",
      dir.path());
  ASSERT_EQ(r.lines.size(), 2u) << r.err;
  EXPECT_EQ(r.lines[0], "15");
  EXPECT_EQ(StateValue(r.lines[1], "buttonArmed"), 0);
}

// The drop at (639, 300) would put most of the window off the screen, so both axes are clamped.
// The size survives the move: 639 - 472 = 167 across.
TEST(MainLoop, DraggingFarRightStopsTheWindowAtTheEdge) {
  TempDir dir;
  const auto r = RunVeska(
      "move 300 128\nwait 2\npress left\nwait 2\nstate\nmove 639 300\nwait 5\nstate\nrelease left\nwait 2\nstate\n"
      "pixel 639 300\npixel 470 300\n",
      dir.path());
  const auto s = States(r);
  ASSERT_EQ(s.size(), 3u) << r.err;
  EXPECT_EQ(StateValue(s[0], "dragging"), 1);
  EXPECT_EQ(StateValue(s[2], "dragging"), 0);
  EXPECT_EQ(StateValue(s[2], "windowRight"), 639);
  EXPECT_EQ(StateValue(s[2], "windowLeft"), 472);
  EXPECT_EQ(StateValue(s[2], "windowTop"), 241) << "479 - 238: clamped at the bottom too";
  EXPECT_EQ(StateValue(s[2], "faceX"), 548) << "485 + 62.5, halves to even";
  EXPECT_EQ(r.lines.back(), "2") << "the old place is desktop";
}

// The second move and the press have no wait between them, so one pass sees both, and the pass
// before it saw the pointer at (370, 125). The outline must have its corner there and not at (300,
// 130). The probe at (372, 127) shows that it is a thick bar.
TEST(MainLoop, TheOutlineStartsWhereThePointerWasInThePreviousPass) {
  TempDir dir;
  const auto r =
      RunVeska("move 370 125\nwait 2\nmove 300 130\npress left\nwait 1\npixel 370 125\npixel 372 127\n", dir.path());
  ASSERT_EQ(r.lines.size(), 2u) << r.err;
  // The white bar XORed over the title bar (4 ^ 15) at the old pointer place.
  EXPECT_EQ(r.lines[0], std::to_string(4 ^ 15));
  EXPECT_EQ(r.lines[1], std::to_string(4 ^ 15));
}

// While the button is held just an outline moves, so the board and its clock stay at the old place
// until the release.
TEST(MainLoop, TheClockCountsAtTheOldPlaceDuringADragAndGoesOnAfterIt) {
  TempDir dir;
  const auto r = RunVeska(ClickAt(kCell00X + 64, kCell00Y + 64) +
                              "move 300 128\nwait 2\npress left\nwait 2\nmove 100 100\nwait 3000\nstate\n"
                              "release left\nwait 2\nstate\nwait 2000\nstate\n",
                          dir.path());
  const auto s = States(r);
  ASSERT_EQ(s.size(), 3u) << r.err;
  EXPECT_EQ(StateValue(s[0], "dragging"), 1);
  // Three seconds of waiting must read at least 4, because the count begins at 1 and not at 0 when
  // the first cell is opened.
  EXPECT_GE(StateValue(s[0], "elapsedSeconds"), 4);
  EXPECT_EQ(StateValue(s[0], "boardLeft"), 248) << "the window has not moved yet";
  // The window is placed by the pointer and not by the distance dragged: a drop at x 100 puts the
  // board at 113, while moving it by 100 - 300 = -200 would give 48.
  EXPECT_EQ(StateValue(s[1], "boardLeft"), 113);
  // Compared with the count at the drop, so the check does not depend on how long the drag took.
  EXPECT_EQ(StateValue(s[2], "elapsedSeconds"), StateValue(s[1], "elapsedSeconds") + 2);
}

// No wait separates the press from the release, so a loop that merely compared the button's level
// from pass to pass would miss the click.
TEST(MainLoop, PressAndReleaseInOnePassOpenTheCell) {
  TempDir dir;
  const auto r = RunVeska("move 300 250\nwait 3\n" + ClickAt(300, 250) + "board\nstate\n", dir.path());
  ASSERT_GE(r.lines.size(), 10u) << r.err;
  // (300 - 248) / 16 = 3, (250 - 204) / 16 = 2.
  EXPECT_EQ(r.lines[2][3 * 3 + 1], 'o');
  EXPECT_EQ(StateValue(r.lines[9], "gameState"), 0);
}

// Both runs share the folder, which works because the first one ends without closing and so saves
// nothing that could alter the second. No cell is opened, so the clock stands still in both.
TEST(MainLoop, KeysDuringPlayChangeNothing) {
  TempDir dir;
  const auto before = RunVeska("wait 10\nhash\nstate\n", dir.path());
  const auto after = RunVeska("type 12345 abc\nkey enter\nkey esc\nkey tab\nwait 10\nhash\nstate\n", dir.path());
  EXPECT_EQ(before.lines, after.lines);
}

TEST(MainLoop, FirstRunInAnEmptyFolder) {
  TempDir dir;
  const auto r = RunVeska("wait 10\nstate\n", dir.path());
  EXPECT_EQ(std::filesystem::file_size(dir.File("VESKA.CFG")), 0u) << "created empty; power off saves nothing";
  EXPECT_EQ(StateValue(r.lines[0], "columns"), 9);
  // The second run starts from the empty file the first one left, so it also shows that an empty
  // file is read as the defaults.
  const auto closed = RunVeska("wait 10\nclose\nwait 10\n", dir.path());
  EXPECT_EQ(closed.lines.back(), "exit 0");
  const auto bytes = ReadFile(dir.File("VESKA.CFG"));
  ASSERT_EQ(bytes.size(), 71u);
  // The numbers are stored in two bytes each, low byte first: level at 0, columns at 2, mines at
  // 6.
  EXPECT_EQ(bytes[0], 0);
  EXPECT_EQ(bytes[2], 9);
  EXPECT_EQ(bytes[6], 10);
}

// The file holds 8 bytes, not 71, and its 9, 9, 10 contradict its level 2. The short file is
// accepted, and the level decides the board.
TEST(MainLoop, LevelTwoInTheFileGivesTheHardWindow) {
  TempDir dir;
  testing_support::WriteFile(dir.File("VESKA.CFG"), {2, 0, 9, 0, 9, 0, 10, 0});
  const auto r = RunVeska("wait 10\nstate\n", dir.path());
  EXPECT_EQ(StateValue(r.lines[0], "columns"), 30);
  EXPECT_EQ(StateValue(r.lines[0], "rows"), 16);
  EXPECT_EQ(StateValue(r.lines[0], "mineCount"), 99);
  // The board is centred on the 640 pixel screen: (640 - 30 * 16) / 2 = 80, as (640 - 9 * 16) / 2
  // = 248 for the small one.
  EXPECT_EQ(StateValue(r.lines[0], "boardLeft"), 80);
}

// The first run just finds out where the mines are. The other two rely on the same opening script
// giving the same mines again, so they must begin with exactly the same text.
TEST(MainLoop, AWholeGameLostAndAWholeGameWon) {
  TempDir dir;
  const std::string start = ClickAt(kCell00X + 64, kCell00Y + 64) + "wait 50\n";
  const auto first = RunVeska(start + "board\n", dir.path());
  const auto mines = testing_support::MinesOf(first.lines);
  ASSERT_EQ(mines.size(), 9u) << first.err;

  std::string lose = start, win = start;
  bool lost = false;
  for (int r = 0; r < 9; ++r) {
    for (int c = 0; c < 9; ++c) {
      // Cells are 16 pixels apart and kCell00X, kCell00Y is the middle of the first one. The
      // winning script also clicks cells that are open by then, which does no harm.
      const std::string click = ClickAt(kCell00X + 16 * c, kCell00Y + 16 * r);
      if (mines[static_cast<size_t>(r)][static_cast<size_t>(c)]) {
        // The first mine ends the game, so no further mine is clicked.
        if (!lost) lose += click;
        lost = true;
      } else {
        win += click;
      }
    }
  }
  const auto l = RunVeska(lose + "state\n", dir.path());
  EXPECT_EQ(StateValue(States(l).back(), "gameState"), 2);
  EXPECT_EQ(StateText(States(l).back(), "timer"), "off");
  const auto w = RunVeska(win + "wait 100\nstate\nrecords\n", dir.path());
  const auto ws = States(w).back();
  EXPECT_EQ(StateValue(ws, "gameState"), 3);
  // The records answer is the last three lines, one per level, and the easy level comes first.
  EXPECT_EQ(w.lines[w.lines.size() - 3].substr(0, 2), "1 ") << "a first time of 1 s beats 999";
}

namespace {

// The cell of a `board` answer line: "vs" with v the value and s the state
// ('.' covered, 'o' open, 'F' flagged).
char CellState(const std::vector<std::string>& board, int c, int r) {
  // at() makes a short or missing answer throw, which fails the test instead of reading past the
  // end.
  return board.at(static_cast<size_t>(r)).at(static_cast<size_t>(3 * c + 1));
}

// Counts the letter F anywhere in the lines, so a state line must be taken out before the call.
int Flags(const std::vector<std::string>& board) {
  int n = 0;
  for (const auto& line : board) n += static_cast<int>(std::count(line.begin(), line.end(), 'F'));
  return n;
}

std::string Click(const char* button, testing_support::Place at, int heldMs) {
  const std::string b = button;
  // With heldMs 0 there is no wait between press and release, and both reach the program in one
  // pass. The wait at the end lets the click act before the next command.
  return testing_support::MoveTo(at) + "press " + b + "\n" +
         (heldMs > 0 ? "wait " + std::to_string(heldMs) + "\n" : "") + "release " + b + "\nwait 3\n";
}

}  // namespace

// The middle click falls on the board, at cell (3, 6): (300 - 248) / 16 = 3 and (300 - 204) / 16 =
// 6. Both a quick and a held one must leave the following left clicks intact.
TEST(MainLoop, AMiddleClickLeavesTheLeftButtonWorking) {
  for (int heldMs : {0, 100}) {
    TempDir dir;
    const auto r = RunVeska("wait 5\n" + Click("middle", {300, 300}, heldMs) + "wait 5\n" +
                                Click("left", testing_support::CellCentre(0, 0), 3) + "board\nstate\n" +
                                Click("left", testing_support::kCloseButton, 3),
                            dir.path());
    // Nine board rows, the state and the exit line.
    ASSERT_EQ(r.lines.size(), 11u) << heldMs << r.err;
    const std::vector<std::string> board(r.lines.begin(), r.lines.begin() + 9);
    EXPECT_EQ(CellState(board, 0, 0), 'o') << "held " << heldMs << " ms";
    EXPECT_EQ(StateValue(r.lines[9], "minesPlaced"), 1);
    EXPECT_EQ(r.lines.back(), "exit 0") << "the close button still works";
    EXPECT_EQ(ReadFile(dir.File("VESKA.CFG")).size(), 71u);
  }
}

// A click made while a dialog is open must be used up there. (300, 330) lies over cell (3, 7), so
// a click left over would open or flag that cell once the dialog is gone.
TEST(MainLoop, ClicksMadeInADialogDoNotActAfterItCloses) {
  const std::string settings =
      testing_support::MoveTo(testing_support::kMudar) + "wait 2\npress left\nrelease left\nwait 100\n";
  const std::string bestTimes =
      testing_support::MoveTo(testing_support::kRecord) + "wait 2\npress left\nrelease left\nwait 100\n";
  const std::string medio = ClickAt(270, 229) + "wait 200\n";
  const std::string dialogClose = ClickAt(421, 189) + "wait 200\n";  // the settings dialog's close button
  // The expected columns and minesLeft also show whether the dialog's own choice was applied: 16
  // and 40 where Medio was chosen, otherwise the 9 and 10 of the start.
  const struct {
    const char* what;
    std::string script;
    int columns, minesLeft;
  } cases[] = {
      {"settings, quick right click, Enter", settings + medio + Click("right", {450, 400}, 0) + "wait 200\nkey enter\n",
       16, 40},
      {"settings, slow right click, Escape", settings + Click("right", {450, 400}, 150) + "wait 200\nkey esc\n", 9, 10},
      {"settings, left click outside, close button",
       settings + Click("left", {300, 330}, 0) + "wait 200\n" + dialogClose, 9, 10},
      {"best times, quick right click over the board, Escape",
       bestTimes + Click("right", {300, 330}, 0) + "wait 200\nkey esc\n", 9, 10},
      {"best times, slow right click over the board, Enter",
       bestTimes + Click("right", {300, 330}, 150) + "wait 200\nkey enter\n", 9, 10},
  };
  for (const auto& c : cases) {
    TempDir dir;
    const auto r = RunVeska(c.script + "wait 200\nboard\nstate\n", dir.path());
    const auto s = States(r);
    ASSERT_EQ(s.size(), 1u) << c.what << r.err;
    EXPECT_EQ(StateText(s[0], "dialog"), "none") << c.what;
    EXPECT_EQ(StateValue(s[0], "columns"), c.columns) << c.what;
    EXPECT_EQ(StateValue(s[0], "minesLeft"), c.minesLeft) << c.what;
    EXPECT_EQ(StateValue(s[0], "minesPlaced"), 0) << c.what << ": no cell was opened";
    EXPECT_EQ(Flags(Without(r, "gameState=")), 0) << c.what;
  }
}

// Each click must act at the place where it was made. If both used the pointer's last place, one
// cell would get the two clicks and the other none.
TEST(MainLoop, ALeftAndARightClickInOnePassBothActInTheirOrder) {
  TempDir dir;
  // Cells (0, 0) and (8, 8) of the 9x9 board; both clicks reach the
  // program between two of its passes.
  const std::string left = testing_support::MoveTo(testing_support::CellCentre(0, 0)) + "press left\nrelease left\n";
  const std::string right = testing_support::MoveTo(testing_support::CellCentre(8, 8)) + "press right\nrelease right\n";
  // With the right click first, the flag is set before the mines are placed and must survive the
  // placing. One flag leaves 10 - 1 = 9 in either order.
  for (const auto& order : {left + right, right + left}) {
    const auto r = RunVeska("wait 5\n" + order + "wait 5\nboard\nstate\n", dir.path());
    ASSERT_EQ(r.lines.size(), 10u) << r.err;
    const std::vector<std::string> board(r.lines.begin(), r.lines.begin() + 9);
    EXPECT_EQ(CellState(board, 0, 0), 'o') << order;
    EXPECT_EQ(CellState(board, 8, 8), 'F') << order;
    EXPECT_EQ(StateValue(r.lines[9], "minesLeft"), 9) << order;
  }
}

// The last click ends the program, so it has no state to ask for and just two states are expected.
TEST(MainLoop, QuickLeftClicksOnTheFaceAndTheCloseButtonStillAct) {
  TempDir dir;
  const auto r =
      RunVeska(ClickAt(testing_support::CellCentre(0, 0)) + "wait 5\nstate\n" + ClickAt(testing_support::kFace) +
                   "wait 5\nstate\n" + ClickAt(testing_support::kCloseButton) + "wait 5\n",
               dir.path());
  const auto s = States(r);
  ASSERT_EQ(s.size(), 2u) << r.err;
  EXPECT_EQ(StateValue(s[0], "minesPlaced"), 1) << "the cell opened";
  EXPECT_EQ(StateValue(s[1], "minesPlaced"), 0) << "the face started a new game";
  EXPECT_EQ(r.lines.back(), "exit 0");
}

// The table mixes a held left button with a whole click of another button inside one pass. The
// inner click must neither end nor hide the left press: the drag still starts, and the release
// still acts on what was pressed.
TEST(MainLoop, EveryButtonChangeActsInItsOwnPassAndQuickClicksStillAct) {
  using testing_support::CellCentre;
  using testing_support::MoveTo;
  // (320, 276) is the middle of cell (4, 4). Opening it first matters for the face cases, since
  // minesPlaced=0 would hold without any new game otherwise.
  const std::string start = ClickAt(320, 276) + "wait 10\n";  // a game under way
  const std::string middleClick = "press middle\nrelease middle\n";
  const std::string rightClick = "press right\nrelease right\n";
  // want lists the conditions, separated by spaces, and Unmet gives back an empty string when they
  // hold. In the case of a right click during a left press on a cell, minesLeft=10 says that no
  // flag was set.
  const struct {
    const char* what;
    std::string script;
    const char* want;
  } cases[] = {
      {"left press on the title bar, quick middle click",
       MoveTo(testing_support::kTitleBar) + "wait 1\npress left\n" + middleClick + "wait 1\n", "dragging=1"},
      {"left press on a cell, quick middle click, release",
       MoveTo(CellCentre(0, 0)) + "wait 1\npress left\n" + middleClick + "release left\nwait 1\n",
       "cell0,0=o minesPlaced=1"},
      {"left press on the face, quick middle click, release",
       start + MoveTo(testing_support::kFace) + "wait 1\npress left\n" + middleClick + "release left\nwait 1\n",
       "minesPlaced=0"},
      {"left press on the close button, quick middle click, release",
       MoveTo(testing_support::kCloseButton) + "wait 1\npress left\n" + middleClick + "release left\nwait 1\n",
       "exit=0"},
      {"left press on a cell, quick right click, release later",
       MoveTo(CellCentre(0, 0)) + "wait 1\npress left\n" + rightClick + "wait 1\nrelease left\nwait 1\n",
       "cell0,0=o minesLeft=10"},
      {"left press on the title bar, quick right click",
       MoveTo(testing_support::kTitleBar) + "wait 1\npress left\n" + rightClick + "wait 1\n", "dragging=1"},
      {"a click within one pass on a cell", ClickAt(CellCentre(0, 0)), "cell0,0=o minesPlaced=1"},
      {"a click within one pass on the face", start + ClickAt(testing_support::kFace), "minesPlaced=0"},
      {"a click within one pass on the close button", ClickAt(testing_support::kCloseButton), "exit=0"},
      {"a click within one pass on a menu item", ClickAt(testing_support::kRecord), "dialog=besttimes"},
      {"two right clicks on two cells within one pass",
       MoveTo(CellCentre(0, 0)) + rightClick + MoveTo(CellCentre(8, 8)) + rightClick + "wait 1\n",
       "cell0,0=F cell8,8=F minesLeft=8"},
  };
  // A new folder per case, because those that end with the close button save a settings file.
  for (const auto& c : cases) {
    TempDir dir;
    const auto r = RunVeska("wait 5\n" + c.script + "state\nboard\n", dir.path());
    EXPECT_EQ(Unmet(r, c.want), "") << c.what << r.err;
  }
}
