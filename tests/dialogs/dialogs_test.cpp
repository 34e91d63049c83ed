// The three dialogs through the script runner.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "game/play/game.h"
#include "game/queries.h"
#include "platform/headless/script_engine.h"
#include "tests/support/support.h"

using testing_support::ClearBoard;
using testing_support::ClickAt;
using testing_support::Lines;
using testing_support::ReadFile;
using testing_support::RunVeska;
using testing_support::States;
using testing_support::StateText;
using testing_support::StateValue;
using testing_support::TempDir;
using testing_support::TextPixelAnswers;
using testing_support::TextPixelQueries;
using testing_support::Unmet;
using testing_support::Without;

namespace {

// The 9x9 window at its start-up place: menu items and a cell.
const std::string kOpenSettings =
    testing_support::MoveTo(testing_support::kMudar) + "wait 2\npress left\nrelease left\nwait 100\n";
// The pauses are in milliseconds; the last one gives the dialog time to open and be drawn.
const std::string kOpenBestTimes =
    testing_support::MoveTo(testing_support::kRecord) + "wait 2\npress left\nrelease left\nwait 100\n";
// The board's corner is at 248, 204 and a cell is 16 pixels wide, so this is the middle cell, (4,
// 4). Opening it lays the mines and starts the timer.
const std::string kStartClock = ClickAt(320, 276) + "wait 10\n";

// Dialog passes follow the clock tick: a click is seen at the next tick and
// drawn at the one after.
std::string ClickLevel(int level) { return ClickAt(270, 214 + 15 * level) + "wait 200\n"; }
// Editing a field after this click makes the level 3, Usuario, and the fields left alone are read
// as they stand.
const std::string kRowsField = ClickAt(280, 300) + "wait 200\n";
const std::string kMinesField = ClickAt(400, 300) + "wait 200\n";
// Three backspaces empty a field of up to three digits. At one key a tick, about 55 ms, they need
// some 165 ms, so 300 is enough. In a shorter field the extra ones beep, which matters only to a
// test that reads the tones.
const std::string kClear3 = "key backspace\nkey backspace\nkey backspace\nwait 300\n";

// A name field: the text padded with blanks to 19 bytes.
std::string Padded(std::string text) {
  // resize also cuts a text longer than 19 bytes. The length counts bytes in the game's code page,
  // where an accented letter takes one.
  text.resize(19, ' ');
  return text;
}

std::string HexPadded(const std::string& text) {
  static const char* kHex = "0123456789abcdef";
  std::string out;
  // The bytes are read as unsigned because a name can hold values above 0x7f, such as 0x93, which
  // as a negative char would index outside kHex. "Ana" gives 416e61 followed by sixteen times 20,
  // the form the records query prints.
  for (unsigned char c : Padded(text)) {
    out += kHex[c >> 4];
    out += kHex[c & 15];
  }
  return out;
}

// A settings file with one record: four 16-bit numbers, low byte first, then the time and the
// 19-byte name. That makes 8 + 2 + 19 = 29 bytes, where the game itself writes 71, room for three
// records (8 + 3 * 21).
std::vector<uint8_t> FileWithBest(int16_t t0) {
  std::vector<uint8_t> b = {0, 0, 9, 0, 9, 0, 10, 0, static_cast<uint8_t>(t0), static_cast<uint8_t>(t0 >> 8)};
  const std::string name = Padded("Old");
  b.insert(b.end(), name.begin(), name.end());
  return b;
}

}  // namespace

// The clock is started first so that a new game would show, as minesPlaced would fall back to 0.
// Tab and the typed 12 choose no level, so Escape leaves the 9 rows and the running game as they
// were, and the timer goes from held to on.
TEST(SettingsDialog, OpenAndCloseWithoutAClickChangesNothing) {
  TempDir dir;
  const auto r = RunVeska(kStartClock + kOpenSettings + "state\nkey tab\ntype 12\nwait 300\nkey esc\nwait 200\nstate\n",
                          dir.path());
  const auto s = States(r);
  ASSERT_EQ(s.size(), 2u) << r.err;
  EXPECT_EQ(StateText(s[0], "dialog"), "settings");
  EXPECT_EQ(StateText(s[0], "timer"), "held");
  EXPECT_EQ(StateText(s[1], "dialog"), "none");
  EXPECT_EQ(StateValue(s[1], "minesPlaced"), 1) << "no new game";
  EXPECT_EQ(StateValue(s[1], "rows"), 9);
  EXPECT_EQ(StateText(s[1], "timer"), "on");
}

TEST(SettingsDialog, ChoicesAndTheirLimits) {
  // The expected values show the limits. Mines stop at (columns - 1) * (rows - 1): 999 on 30 x 24
  // becomes 29 * 23 = 667, and 100 on 9 x 9 becomes 64; 5 is raised to 10. The window moves only
  // where the new board needs it: 30 columns of 16 pixels from 149 end at 629, and 24 rows from 85
  // end at 469. Choosing Medio does not rewrite the fields, so going on to Usuario gives 9 x 9
  // again.
  const struct {
    const char* what;
    std::string keys;
    int level, columns, rows, mines, boardLeft, boardTop;
  } cases[] = {
      {"Medio then Escape applies the preset", ClickLevel(1) + "key esc\n", 1, 16, 16, 40, 248, 204},
      {"the chosen level again starts a new game", ClickLevel(0) + "key enter\n", 0, 9, 9, 10, 248, 204},
      {"Dificil moves the window back on the screen", ClickLevel(2) + "key esc\n", 2, 30, 16, 99, 149, 204},
      {"the rows field cleared reads 9", kRowsField + "key backspace\nwait 100\nkey esc\n", 3, 9, 9, 10, 248, 204},
      {"30 x 24 with 999 mines",
       kRowsField + kClear3 + "type 24\nkey tab\nwait 300\n" + kClear3 + "type 30\nkey tab\nwait 300\n" + kClear3 +
           "type 999\nwait 900\nkey enter\n",
       3, 30, 24, 667, 149, 85},
      {"10 x 10 with 5 mines",
       kRowsField + kClear3 + "type 10\nkey tab\nwait 300\n" + kClear3 + "type 10\nkey tab\nwait 300\n" + kClear3 +
           "type 5\nwait 900\nkey enter\n",
       3, 10, 10, 10, 248, 204},
      {"9 x 9 with 100 mines", kMinesField + kClear3 + "type 100\nwait 400\nkey enter\n", 3, 9, 9, 64, 248, 204},
      {"a level row keeps the texts for Usuario", ClickLevel(1) + ClickLevel(3) + "key esc\n", 3, 9, 9, 10, 248, 204},
  };
  for (const auto& c : cases) {
    // A new folder for each case, so that the settings one case stores do not become the start of
    // the next.
    TempDir dir;
    const auto r = RunVeska(kStartClock + kOpenSettings + c.keys + "wait 300\nstate\n", dir.path());
    const auto s = States(r);
    ASSERT_EQ(s.size(), 1u) << c.what << r.err;
    EXPECT_EQ(StateText(s[0], "dialog"), "none") << c.what;
    EXPECT_EQ(StateValue(s[0], "level"), c.level) << c.what;
    EXPECT_EQ(StateValue(s[0], "columns"), c.columns) << c.what;
    EXPECT_EQ(StateValue(s[0], "rows"), c.rows) << c.what;
    EXPECT_EQ(StateValue(s[0], "mineCount"), c.mines) << c.what;
    EXPECT_EQ(StateValue(s[0], "boardLeft"), c.boardLeft) << c.what;
    EXPECT_EQ(StateValue(s[0], "boardTop"), c.boardTop) << c.what;
    // The starting click had laid the mines, so 0 here can only come from a new game, even where
    // the level is the one already chosen.
    EXPECT_EQ(StateValue(s[0], "minesPlaced"), 0) << c.what << ": a new game";
    EXPECT_EQ(StateText(s[0], "timer"), "off") << c.what;
  }
}

// The rows field holds 9 and takes 1 and 2; the 3 is refused with a short tone. The mines field
// holds 10 and takes the 5; the 7 is refused with the longer tone. Of the four backspaces three
// empty the field and the fourth gives the short tone again.
TEST(SettingsDialog, RefusedKeysSoundAndTheMinesFieldLonger) {
  TempDir dir;
  const auto r =
      RunVeska(kOpenSettings + kRowsField + "type 123\nwait 400\n" + kMinesField +
                   "type 57\nwait 400\nkey backspace\nkey backspace\nkey backspace\nkey backspace\nwait 400\n"
                   "tones\nkey esc\nwait 200\nstate\n",
               dir.path());
  // The state line is filtered out, which leaves the tones in the order they sounded and the
  // closing "end".
  EXPECT_EQ(Lines(Without(r, "gameState=")), "1000 0.2\n1000 1\n1000 0.2\nend\n") << r.err;
  // The rows field kept "912"; the mines field ended empty and reads 10.
  EXPECT_EQ(StateValue(States(r)[0], "rows"), 24);
  // An empty mines field falls back to the minimum of 10, while 912 rows are cut to the maximum of
  // 24.
  EXPECT_EQ(StateValue(States(r)[0], "mineCount"), 10);
}

TEST(SettingsDialog, TabAndShiftTabFromNoField) {
  TempDir dir;
  // The dotted focus frame's top edge starts with an unset pixel: the first
  // set one is (frameLeft + 1, T + 109).
  const auto tab = RunVeska(kOpenSettings + "key tab\nwait 100\npixel 261 289\npixel 378 289\n", dir.path());
  // Colour 8 means the focus frame is there and 9 that it is not. x = 261 belongs to the first
  // field and 378 to the last, so Tab from no field enters at the first and Shift+Tab at the last.
  EXPECT_EQ(Lines(tab.lines), "8\n9\n");
  const auto back = RunVeska(kOpenSettings + "key shift+tab\nwait 100\npixel 261 289\npixel 378 289\n", dir.path());
  EXPECT_EQ(Lines(back.lines), "9\n8\n");
  // The cycle has four stops, the three fields and no field, so the fourth Tab returns to the
  // start. The pixel at 321 checks the middle field.
  const auto around = RunVeska(kOpenSettings +
                                   "key tab\nkey tab\nkey tab\nkey tab\nwait 300\npixel 261 289\n"
                                   "pixel 321 289\npixel 378 289\n",
                               dir.path());
  EXPECT_EQ(Lines(around.lines), "9\n9\n9\n") << "four tabs: no field";
}

// A level is chosen before the field is clicked, so the stored picture also covers the step from a
// preset to an edited field.
TEST(SettingsDialog, ThePictureWithTheRowsFieldFocused) {
  TempDir dir;
  const auto r = RunVeska(kOpenSettings + ClickLevel(1) + kRowsField + "compare settings\n", dir.path());
  ASSERT_EQ(r.lines.size(), 1u) << r.err;
  EXPECT_EQ(r.lines[0], "same");
}

// Two presses are tried. In the first the button is released away from the close button and the
// dialog stays. In the second the pointer leaves but is back before the release, and the dialog
// closes: what counts is where the press and the release fall, not the path between them.
TEST(SettingsDialog, TheCloseButtonNeedsPressAndReleaseOnIt) {
  TempDir dir;
  const auto r = RunVeska(kOpenSettings +
                              "move 420 188\nwait 2\npress left\nwait 100\npixel 414 182\n"
                              "move 300 250\nwait 100\npixel 414 182\nrelease left\nwait 100\nstate\n"
                              "move 420 188\nwait 2\npress left\nwait 100\nmove 300 250\nwait 100\nmove 420 188\n"
                              "wait 100\nrelease left\nwait 100\nstate\n",
                          dir.path());
  const auto s = States(r);
  ASSERT_EQ(r.lines.size(), 4u) << r.err;
  EXPECT_EQ(r.lines[0], "8") << "pressed";
  EXPECT_EQ(r.lines[1], "15") << "raised when the pointer leaves it";
  EXPECT_EQ(StateText(s[0], "dialog"), "settings");
  EXPECT_EQ(StateText(s[1], "dialog"), "none");
}

// The records have one, two and three digits, so their times start at 290, 284 and 280: the longer
// the number, the farther left. The last name fills all 19 bytes, which tests a field with no
// padding.
TEST(BestTimesDialog, TimesCentredAndNamesInTheirRows) {
  TempDir dir;
  std::vector<uint8_t> file = {0, 0, 9, 0, 9, 0, 10, 0};
  auto add = [&](int16_t t, const std::string& name) {
    file.push_back(static_cast<uint8_t>(t));
    file.push_back(static_cast<uint8_t>(t >> 8));
    std::string n = name;
    n.resize(19, ' ');
    file.insert(file.end(), n.begin(), n.end());
  };
  add(7, "Ana");
  add(42, "Bernardo");
  add(999, "ABCDEFGHIJKLMNOPQRS");
  testing_support::WriteFile(dir.File("VESKA.CFG"), file);
  const auto r = RunVeska(kOpenBestTimes + TextPixelQueries("7", 290, 228) + TextPixelQueries("42", 284, 246) +
                              TextPixelQueries("999", 280, 263) + TextPixelQueries("Ana", 321, 228) +
                              TextPixelQueries("ABCDEFGHIJKLMNOPQRS", 321, 263) + "compare best-times\n",
                          dir.path());
  // The last line is the answer to compare, so it is left out here and checked on its own below.
  EXPECT_EQ(Lines(std::vector<std::string>(r.lines.begin(), r.lines.end() - 1)),
            TextPixelAnswers("7", 2) + TextPixelAnswers("42", 14) + TextPixelAnswers("999", 5) +
                TextPixelAnswers("Ana", 2) + TextPixelAnswers("ABCDEFGHIJKLMNOPQRS", 5));
  EXPECT_EQ(r.lines.back(), "same") << "the picture of the dialog";
}

// The drag moves the window by -150, 57. The first hash is taken with the pointer already at 280,
// 210, and it stays there until the second, so the two pictures can differ only by what the dialog
// left behind. A title bar redrawn as inactive would change the hash.
TEST(BestTimesDialog, ADialogOverTheTitleBarPutsItBackActive) {
  TempDir dir;
  // Drag the window so that its title bar lies under the dialog.
  const auto r = RunVeska(
      "move 300 128\nwait 2\npress left\nwait 2\nmove 150 185\nwait 2\nrelease left\nwait 2\n"
      "move 280 210\nwait 5\nhash\npress right\nwait 100\nstate\nkey esc\nrelease right\nwait 100\n"
      "hash\n",
      dir.path());
  ASSERT_EQ(r.lines.size(), 3u) << r.err;
  EXPECT_EQ(StateText(r.lines[1], "dialog"), "besttimes");
  EXPECT_EQ(r.lines[0], r.lines[2]);
}

// The dialog is open for 100 + 9900 ms, ten seconds; the eleventh comes from the tick that closes
// it. In the second run no cell was opened, so the timer is off and the time in the dialog is not
// added.
TEST(DialogClock, TenSecondsInADialogAddElevenAndNoneBeforeTheFirstClick) {
  TempDir dir;
  const auto r =
      RunVeska(kStartClock + "wait 300\nstate\n" + kOpenBestTimes + "wait 9900\nkey esc\nwait 50\nstate\n", dir.path());
  const auto s = States(r);
  ASSERT_EQ(s.size(), 2u) << r.err;
  EXPECT_EQ(StateValue(s[1], "elapsedSeconds") - StateValue(s[0], "elapsedSeconds"), 11);
  const auto idle = RunVeska(kOpenBestTimes + "wait 3000\nkey esc\nwait 100\nstate\n", dir.path());
  EXPECT_EQ(StateValue(States(idle)[0], "elapsedSeconds"), 0);
  EXPECT_EQ(StateText(States(idle)[0], "timer"), "off");
}

// The gains are the waits in seconds plus one: 86400 + 30 + 1 = 86431, and 2 * 86400 + 1 = 172801.
// In the last case the dialog closes at nearly the time of day at which it opened, so comparing
// times of day alone would lose both days.
TEST(DialogClock, ACreditAcrossMidnightCountsTheTimeSpent) {
  // The time a dialog was open, whatever midnights it spans; the counter
  // stops at 999.
  const struct {
    const char* start;
    std::string open;  // waits with the dialog open
    int seconds;       // what the counter gains (the tick that closes it included)
  } cases[] = {
      {"23:59:55", "wait 9900\n", 11},
      {"12:00:00", "wait 86400000\nwait 30000\n", 86431},
      {"23:59:55", "wait 86400000\nwait 30000\n", 86431},
      {"12:00:00", "wait 86400000\nwait 86400000\n", 172801},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.start) + " " + c.open);
    TempDir dir;
    const auto r = RunVeska(kStartClock + "wait 300\nstate\n" + kOpenBestTimes + c.open + "key esc\nwait 200\nstate\n",
                            dir.path(), c.start);
    const auto s = States(r);
    ASSERT_EQ(s.size(), 2u) << r.err;
    // The three long cases end at 999. Losing a day in the second or third would leave a gain of
    // about 31, far below the cap, so the test still notices it.
    EXPECT_EQ(StateValue(s[1], "elapsedSeconds"), std::min(StateValue(s[0], "elapsedSeconds") + c.seconds, 999));
  }
}

// The stored best is 38. A win at 37 opens the dialog, and one at 38, played in a folder of its
// own, does not.
TEST(NewRecord, ABetterTimeOpensTheDialogOnceAndAnEqualOneDoesNot) {
  TempDir dir;
  testing_support::WriteFile(dir.File("VESKA.CFG"), FileWithBest(38));
  const std::string start = kStartClock;
  // The clicks are made for the board that `start` lays, so the run that uses them has to begin
  // with the same script. The wait put between them moves the winning time but not the mines.
  const auto win37 = ClearBoard(start, dir.path(), 9, 9, 248, 204);
  const auto r = RunVeska(start + "wait 35800\n" + win37 +
                              "wait 100\nstate\nrecords\ncompare new-record\n"
                              "type  Ana  \nwait 800\nkey enter\nwait 200\nstate\nrecords\nwait 500\nstate\n"
                              "close\nwait 100\n",
                          dir.path());
  const auto s = States(r);
  ASSERT_EQ(s.size(), 3u) << r.err;
  EXPECT_EQ(StateValue(s[0], "gameState"), 3);
  EXPECT_EQ(StateValue(s[0], "elapsedSeconds"), 37);
  EXPECT_EQ(StateText(s[0], "dialog"), "newrecord");
  const auto rest = Without(r, "gameState=");
  // The three lines of the first records query come first, then the answer to compare, then the
  // second query. The new time is already in the table while the name is being typed.
  EXPECT_EQ(rest[0].substr(0, 3), "37 ");
  EXPECT_EQ(rest[3], "same") << "the picture of the new-record dialog";
  EXPECT_EQ(StateText(s[1], "dialog"), "none");
  EXPECT_EQ(rest[4], "37 " + HexPadded("Ana"));
  EXPECT_EQ(StateText(s[2], "dialog"), "none") << "once per won game";
  EXPECT_EQ(r.lines.back(), "exit 0");
  const auto bytes = ReadFile(dir.File("VESKA.CFG"));
  // Four 16-bit numbers and three records of 21 bytes. The first record's time is at byte 8, and
  // its name fills bytes 10 to 28.
  ASSERT_EQ(bytes.size(), 71u);
  EXPECT_EQ(bytes[8], 37);
  EXPECT_EQ(std::string(bytes.begin() + 10, bytes.begin() + 29), Padded("Ana"));

  // A separate folder, since the first one now holds a best time of 37 and could not show what an
  // equal time does.
  TempDir other;
  testing_support::WriteFile(other.File("VESKA.CFG"), FileWithBest(38));
  const auto win38 = ClearBoard(start, other.path(), 9, 9, 248, 204);
  // Waiting 1100 ms longer than before moves the win from second 37 to 38, equal to the stored
  // best.
  const auto equal = RunVeska(start + "wait 36900\n" + win38 + "wait 100\nstate\n", other.path());
  EXPECT_EQ(StateValue(States(equal)[0], "elapsedSeconds"), 38);
  EXPECT_EQ(StateText(States(equal)[0], "dialog"), "none");
}

// Each case plays the same win and then its own keys. Twenty letters lose the last one with a
// beep; two letters and three backspaces beep once. Names are compared as code page 437 bytes, so
// é is stored as 0x82, and 127 counts as a character.
TEST(NewRecord, TheNameField) {
  TempDir dir;
  const std::string start = kStartClock;
  const std::string win = start + ClearBoard(start, dir.path(), 9, 9, 248, 204) + "wait 100\n";
  const struct {
    const char* what;
    std::string keys;
    std::string name;  // the 19 bytes stored
    std::string tones;
  } cases[] = {
      {"Enter on an empty name beeps, OK accepts it under the default name",
       "key enter\nwait 100\nstate\n" + ClickAt(340, 298) + "wait 100\n", Padded("An\x93nimo"), "1000 0.2\n"},
      {"blanks around", "type   Ana  \nwait 600\nkey enter\nwait 100\n", Padded("Ana"), ""},
      {"only blanks: the default name", "type    \nwait 300\nkey enter\nwait 100\n", Padded("An\x93nimo"), ""},
      {"nineteen characters at most", "type ABCDEFGHIJ\nwait 800\ntype KLMNOPQRST\nwait 800\nkey enter\nwait 100\n",
       "ABCDEFGHIJKLMNOPQRS", "1000 0.2\n"},
      {"accented letters, 127, and keys that do nothing",
       "type é\nkey 127\nkey esc\nkey tab\nkey up\nkey f1\nwait 500\n"
       "key enter\nwait 100\n",
       Padded("\x82\x7f"), ""},
      {"Backspace edits, and on an empty name beeps",
       "type ab\nkey backspace\nkey backspace\nkey backspace\ntype c\n"
       "wait 500\nkey enter\nwait 100\n",
       Padded("c"), "1000 0.2\n"},
  };
  for (const auto& c : cases) {
    // The file is removed before each run so that the win is a record again. With the time of the
    // last run still stored it would only be equal, and no dialog would open.
    std::remove(dir.File("VESKA.CFG").c_str());
    const auto r = RunVeska(win + c.keys + "state\ntones\n", dir.path());
    std::remove(dir.File("VESKA.CFG").c_str());
    const auto s = States(r);
    ASSERT_FALSE(s.empty()) << c.what << r.err;
    // The last state is used because the first case asks for one in the middle of its keys too.
    EXPECT_EQ(StateText(s.back(), "dialog"), "none") << c.what;
    // The stored name, read back through the file the close writes.
    const auto closed = RunVeska(win + c.keys + "close\nwait 10\n", dir.path());
    EXPECT_EQ(closed.lines.back(), "exit 0") << c.what;
    const auto bytes = ReadFile(dir.File("VESKA.CFG"));
    ASSERT_EQ(bytes.size(), 71u);
    EXPECT_EQ(std::string(bytes.begin() + 10, bytes.begin() + 29), c.name) << c.what;
    std::remove(dir.File("VESKA.CFG").c_str());
    // With the state lines filtered out, the tones are left, so a beep that a case does not expect
    // fails here.
    EXPECT_EQ(Lines(Without(r, "gameState=")), c.tones + "end\n") << c.what;
  }
}

TEST(NewRecord, AnEndKeepsTheKeysTypedThatTheDialogHadNotTakenYet) {
  // The dialog takes a key a tick: keys typed just before the end are
  // still waiting, and the name saved at the end has them.
  TempDir dir;
  const std::string start = kStartClock;
  const std::string win = start + ClearBoard(start, dir.path(), 9, 9, 248, 204) + "wait 100\n";
  const struct {
    const char* what;
    std::string keys;
    std::string name;  // the 19 bytes stored
  } cases[] = {
      {"all typed at the end", "type Ana\n", Padded("Ana")},
      {"some taken, the rest at the end", "type Bo\nwait 300\ntype b\n", Padded("Bob")},
      {"a backspace among them", "type Cx\nkey backspace\ntype ia\n", Padded("Cia")},
      {"Enter closed it: what follows is not the name's", "type Di\nkey enter\ntype zz\n", Padded("Di")},
  };
  for (const auto& c : cases) {
    // Nothing waits between the last key and close, so keys are still in the buffer when the
    // program ends. In the last case the Enter is among them, and it must finish the name before
    // the zz.
    const auto closed = RunVeska(win + c.keys + "close\nwait 10\n", dir.path());
    EXPECT_EQ(closed.lines.back(), "exit 0") << c.what << closed.err;
    const auto bytes = ReadFile(dir.File("VESKA.CFG"));
    ASSERT_EQ(bytes.size(), 71u) << c.what;
    EXPECT_EQ(std::string(bytes.begin() + 10, bytes.begin() + 29), c.name) << c.what;
    // Left in place, this record would equal the next case's win, and its dialog would not open.
    std::remove(dir.File("VESKA.CFG").c_str());
  }
}

TEST(NewRecord, RightClicksInTheDialogDoNotFlagTheNextBoard) {
  TempDir dir;
  const std::string win = kStartClock + ClearBoard(kStartClock, dir.path(), 9, 9, 248, 204) + "wait 100\n";
  // Without the pause the click begins and ends within one tick; with 150 ms the button is held
  // across more than one, so the dialog sees it down.
  for (const std::string hold : {"", "wait 150\n"}) {
    // A right click over the board inside the dialog, the name accepted,
    // then the face starts a new game: the click is gone with the dialog.
    const auto r = RunVeska(win + "move 300 300\npress right\n" + hold + "release right\nwait 200\n" +
                                "type Ana\nwait 300\nkey enter\nwait 100\n" + ClickAt(315, 175) +
                                "wait 100\nmove 300 300\nwait 100\nboard\nstate\n",
                            dir.path());
    const auto s = States(r);
    ASSERT_EQ(s.size(), 1u) << r.err;
    EXPECT_EQ(StateText(s[0], "dialog"), "none");
    EXPECT_EQ(StateValue(s[0], "minesPlaced"), 0) << "a new game";
    EXPECT_EQ(StateValue(s[0], "minesLeft"), 10) << "no flag";
    // No line of the printed board may hold an F, besides the counter still reading 10.
    EXPECT_EQ(Lines(Without(r, "gameState=")).find('F'), std::string::npos);
  }
}

TEST(NewRecord, ASecondRecordInTheSameRunStartsFromTheLastName) {
  TempDir dir;
  // The first win and its name are part of this script, so the later runs play them again and the
  // name is remembered within one run.
  const std::string first = kStartClock + ClearBoard(kStartClock, dir.path(), 9, 9, 248, 204) +
                            "wait 100\ntype Bob\nwait 300\nkey enter\nwait 200\n";
  // Medio: a new 16 x 16 game at the same place, then a win there too.
  const std::string medium =
      first + kOpenSettings + ClickLevel(1) + "key esc\nwait 200\n" + ClickAt(320, 276) + "wait 10\n";
  // ClearBoard gets the whole script up to here, not just the second game, because the mines laid
  // depend on what was played before. The 16 x 16 board keeps the corner at 248, 204.
  const std::string second = medium + ClearBoard(medium, dir.path(), 16, 16, 248, 204) + "wait 200\n";
  const auto r =
      RunVeska(second + "state\n" + TextPixelQueries("Bob_", 265, 266) + "key enter\nwait 200\nrecords\n", dir.path());
  const auto s = States(r);
  ASSERT_EQ(s.size(), 1u) << r.err;
  EXPECT_EQ(StateText(s[0], "dialog"), "newrecord");
  EXPECT_EQ(StateValue(s[0], "level"), 1);
  const auto rest = Without(r, "gameState=");
  const std::string field = TextPixelAnswers("Bob_", 0);
  // The pixel answers are one line each; the other three lines are the records, one for each
  // level.
  ASSERT_EQ(rest.size(), static_cast<size_t>(std::count(field.begin(), field.end(), '\n')) + 3u);
  EXPECT_EQ(Lines(std::vector<std::string>(rest.begin(), rest.end() - 3)), field);
  // Counted from the end, the third line is level 0 and the second is level 1. The text after the
  // first space is the name in hex, so the times do not matter here.
  EXPECT_EQ(rest[rest.size() - 3].substr(rest[rest.size() - 3].find(' ') + 1), HexPadded("Bob"));
  EXPECT_EQ(rest[rest.size() - 2].substr(rest[rest.size() - 2].find(' ') + 1), HexPadded("Bob"))
      << "Enter accepts the name offered again";
}

// Each case clicks on something and closes the dialog at once, or clicks quickly on the dialog's
// own parts. What a leftover click would do is what `want` excludes: a new game for the face,
// mines laid for a cell, a moved board for the title bar, the program's end for the close button.
TEST(DialogInput, WhatIsClickedInADialogStaysThereAndItsQuickClicksAct) {
  using testing_support::MoveTo;
  TempDir windir;
  // A won game with a record to name: the new-record dialog is open.
  const std::string won = kStartClock + ClearBoard(kStartClock, windir.path(), 9, 9, 248, 204) + "wait 100\n";
  // The name is typed and taken before the clicks, so that the Enter that follows closes the
  // dialog instead of beeping at an empty field.
  const std::string named = won + "type Eva\nwait 300\n";
  // There is no wait between the two, so press and release arrive within one tick.
  const std::string click = "press left\nrelease left\n";
  const std::string closeButton = MoveTo(testing_support::kCloseButton) + click;  // the main window's
  const std::string titleBar = MoveTo(testing_support::kTitleBar) + click;
  const std::string face = MoveTo(testing_support::kFace) + click;
  // Column 0, row 8, the cell that the right-click case then expects covered and without a flag.
  const std::string outside = "move 256 340\n" + click;  // a cell no dialog covers
  const std::string settingsClose = "move 421 189\n", bestTimesClose = "move 471 189\n", ok = "move 340 298\n";
  // After a dialog closed: a move to the corner and a click there, which
  // would end a drag begun by a click left over from the dialog.
  const std::string after = "wait 200\nmove 0 0\nwait 5\n" + click + "wait 5\n";
  // `want` holds words looked for in the state and board lines. The boardLeft of 248 means that
  // the move to 0, 0 in `after` did not drag the window, and gameState=3 that the finished game
  // was not replaced.
  const struct {
    const char* what;
    std::string script;
    const char* want;
  } cases[] = {
      // Clicked in the tick that closes the dialog: nothing of it acts after.
      {"settings: the main close button, Enter", kOpenSettings + closeButton + "key enter\n" + after, "dialog=none"},
      {"settings: a cell, Escape", kOpenSettings + outside + "key esc\n" + after, "dialog=none minesPlaced=0"},
      {"settings: the face of a game under way, Escape", kStartClock + kOpenSettings + face + "key esc\n" + after,
       "dialog=none minesPlaced=1"},
      {"settings: the title bar, Escape", kOpenSettings + titleBar + "key esc\n" + after, "boardLeft=248"},
      {"settings: a cell, then the dialog's close button", kOpenSettings + outside + settingsClose + click + after,
       "dialog=none minesPlaced=0"},
      {"best times: the main close button, Escape", kOpenBestTimes + closeButton + "key esc\n" + after, "dialog=none"},
      {"best times: the title bar, Enter", kOpenBestTimes + titleBar + "key enter\n" + after, "boardLeft=248"},
      {"best times: a cell, right click, then the dialog's close button",
       kOpenBestTimes + outside + "press right\nrelease right\n" + bestTimesClose + click + after,
       "dialog=none minesPlaced=0 cell0,8=. minesLeft=10"},
      {"new record: the main close button, Enter", named + closeButton + "key enter\n" + after, "dialog=none"},
      {"new record: the face, Enter", named + face + "key enter\n" + after, "dialog=none gameState=3"},
      {"new record: the title bar, then OK", named + titleBar + ok + click + after, "dialog=none boardLeft=248"},
      // A quick middle or right click while the left button is held on the
      // dialog's own button.
      {"settings: close button held, quick middle click",
       kOpenSettings + settingsClose + "press left\npress middle\nrelease middle\nwait 100\nrelease left\n" + after,
       "dialog=none"},
      {"best times: close button held, quick right click",
       kOpenBestTimes + bestTimesClose + "press left\npress right\nrelease right\nwait 100\nrelease left\n" + after,
       "dialog=none"},
      {"new record: OK held, quick middle click",
       named + ok + "press left\npress middle\nrelease middle\nwait 100\nrelease left\n" + after, "dialog=none"},
      // Two clicks within one tick: one press, at the second place.
      {"settings: the close button, then the body",
       kOpenSettings + settingsClose + click + "move 300 300\n" + click + "wait 200\n", "dialog=settings"},
      {"best times: the body, then the close button",
       kOpenBestTimes + "move 300 250\n" + click + bestTimesClose + click + "wait 200\n", "dialog=none"},
      {"new record: a click within one tick on OK", named + ok + click + "wait 200\n", "dialog=none"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    // The winning clicks were worked out in windir; they fit here too, since each run starts from
    // an empty folder with the same script.
    const auto r = RunVeska(c.script + "state\nboard\n", dir.path());
    // Unmet lists the wanted words it did not find, so an empty answer means that they all held.
    EXPECT_EQ(Unmet(r, c.want), "") << c.what << r.err;
  }
}

namespace {

// A machine under load: every step of waiting input the program takes
// costs it `stepMicros` of the clock, so a clock tick can fall between the
// steps of input that came in at one moment. `onIdle` runs at every end of
// a pass, on the program's side, for input given as the game shows
// something (as a page's script does).
class LoadedMachine : public platform::HeadlessMachine {
 public:
  LoadedMachine(platform::HeadlessOptions options, int64_t stepMicros)
      : HeadlessMachine(std::move(options)), stepMicros_(stepMicros) {}
  std::function<void()> onIdle;

 protected:
  // onIdle runs first so that input it gives is already waiting when the step's time is charged.
  // The argument is ignored because it was worked out before that, and InputWaiting is asked again
  // for the base class.
  void IdleWait(bool) override {
    if (onIdle) onIdle();
    if (InputWaiting()) AdvanceMicros(stepMicros_);
    HeadlessMachine::IdleWait(InputWaiting());
  }

 private:
  int64_t stepMicros_;
};

}  // namespace

TEST(DialogInput, ASlowMachineSeesATapsReleaseWithItsPress) {
  // A tap on a level's button (move, press and release at one moment) and,
  // as soon as the dialog shows that level, a tap on the dialog's close
  // button: the dialog closes, wherever the clock's ticks fall among the
  // steps the machine takes the input in.
  for (const int64_t stepMicros : {7'000, 20'000, 30'000, 60'000}) {
    // The lead delays the first tap by 0 to 57 ms in steps of 3, which spans a whole tick. The tap
    // therefore starts at twenty different places within it, for each of the four speeds.
    for (int lead = 0; lead < 60; lead += 3) {
      TempDir dir;
      platform::HeadlessOptions options;
      options.dir = dir.path();
      LoadedMachine machine(options, stepMicros);
      veska::Game game(machine);
      int64_t opened = -1;
      int taps = 0;
      // The three events are given with no time between them, as a finger on a page gives them;
      // the machine then charges its time as the game takes them in.
      const auto tapAt = [&](int x, int y) {
        ++taps;
        machine.FeedMove(x, y);
        machine.FeedButton(platform::kLeft, true);
        machine.FeedButton(platform::kLeft, false);
      };
      const platform::QueryHandler query = veska::GameQueries(game, machine);
      const auto shown = [&] {
        std::string o, error;
        query("state", "", o, error);
        return o;
      };
      // This runs at the end of every pass, so `taps` keeps each tap from being given twice. The
      // second waits until the state shows level 2, and is not given if the dialog has closed
      // before that.
      machine.onIdle = [&] {
        if (game.dialog() != veska::OpenDialog::Settings) return;
        if (opened < 0) opened = machine.NowMicros();
        // The lead is in milliseconds and the clock in microseconds, hence the 1000. y = 244 is
        // level 2, as 214 + 15 * 2.
        if (taps == 0 && machine.NowMicros() >= opened + 1000 * lead) tapAt(270, 244);
        if (taps == 1 && StateValue(shown(), "level") == 2) tapAt(421, 189);
      };
      std::ostringstream out, err;
      platform::ScriptEngine engine(machine, out, err);
      engine.AddQueries(veska::GameQueries(game, machine));
      std::istringstream in(kOpenSettings + "wait 600\nstate\n");
      engine.Run(in, [&] { game.Run(); });
      const std::string state = out.str();
      const std::string where = std::to_string(stepMicros) + " us a step, lead " + std::to_string(lead);
      // Checked first, since without both taps the dialog's final state would say nothing about
      // how they were taken.
      ASSERT_EQ(taps, 2) << where << "\n" << state << err.str();
      // The state is the raw output here, not a line split off by States, so its last value still
      // carries the newline.
      EXPECT_EQ(StateText(state, "dialog"), "none\n") << where << "\n" << state;
      EXPECT_EQ(StateValue(state, "level"), 2) << where;
    }
  }
}

TEST(DialogInput, ADialogLeftAloneSleepsUntilInputAndTakesItAtTheTickAfter) {
  // Once a pass has nothing to take or draw, the dialog sleeps through the
  // clock's ticks (waking once a second) instead of running a pass at each
  // of them; input that comes then is taken as a pass at every tick would
  // take it. Passes are counted by the key polls, one a pass.
  TempDir dir;
  platform::HeadlessOptions options;
  options.dir = dir.path();
  options.skipIdleSpans = true;
  platform::HeadlessMachine machine(options);
  veska::Game game(machine);
  // The observer adds one for each poll, so the difference between two readings is the number of
  // passes in the span between them.
  int passes = 0;
  machine.ObserveInput([&](const platform::InputEvent& e) { passes += e.kind == platform::InputEvent::Kind::Poll; });
  std::ostringstream out, err;
  platform::ScriptEngine engine(machine, out, err);
  engine.AddQueries(veska::GameQueries(game, machine));
  int before = 0, alone = 0;
  // Two queries of the test's own, put into the script to time the count: mark stores it and alone
  // takes the difference. Returning false for other names leaves them to the game's queries.
  engine.AddQueries([&](const std::string& name, const std::string&, std::string& o, std::string&) {
    if (name == "mark") before = passes;
    if (name == "alone") alone = passes - before;
    o = name + "\n";
    return name == "mark" || name == "alone";
  });
  // Five seconds alone in the settings dialog, a level chosen, five more
  // alone, then Escape.
  std::istringstream in(kOpenSettings + "wait 500\nmark\nwait 5000\nalone\n" + ClickLevel(2) + "state\nwait 5000\n" +
                        "key esc\nwait 200\nstate\n");
  engine.Run(in, [&] { game.Run(); });
  // Waking once a second makes about five passes; 8 leaves a little room and is still far from a
  // pass at each tick.
  EXPECT_LE(alone, 8) << "passes in five seconds alone (a pass a tick would be 91)";
  std::vector<std::string> states;
  std::istringstream lines(out.str());
  for (std::string line; std::getline(lines, line);) {
    // The output also holds the answers to mark and alone, so the state lines are picked by their
    // first word.
    if (line.rfind("gameState=", 0) == 0) states.push_back(line);
  }
  ASSERT_EQ(states.size(), 2u) << out.str() << err.str();
  // The first state is asked 200 ms after the click, with the dialog still open, so the level
  // shows that a sleeping dialog wakes for the click rather than at its next one-second waking.
  EXPECT_EQ(StateValue(states[0], "level"), 2) << states[0];
  EXPECT_EQ(StateText(states[0], "dialog"), "settings") << states[0];
  EXPECT_EQ(StateText(states[1], "dialog"), "none") << states[1];
}
