#pragma once
// VESKA2: the whole game's state and operations, on one machine.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "game/display/data_list.h"
#include "game/display/font.h"
#include "game/display/pictures.h"
#include "game/display/screen.h"
#include "game/input/input.h"
#include "game/storage/settings.h"
#include "platform/machine.h"

namespace veska {

enum GameStateCode : int16_t { GameIdle = 0, GamePressing = 1, GameLost = 2, GameWon = 3 };

// What cellValue holds: the count of mines among the eight neighbours,
// 0..8, or one of these.
constexpr int16_t kMine = 10;
constexpr int16_t kHitMine = 11;  // the mine whose opening lost the game

// What cellState holds.
enum CellStateCode : int16_t {
  kCovered = 0,
  kOpen = 1,
  kFlagged = -1,  // the bitwise complement of kCovered: a toggle is ~state
};

// A board array indexed (column, row) with column -1..30 and row -1..24:
// the board and a guard cell on every side.
class CellArray {
 public:
  int16_t& operator()(int c, int r) { return cells_[static_cast<size_t>((c + 1) * 26 + (r + 1))]; }
  int16_t operator()(int c, int r) const { return cells_[static_cast<size_t>((c + 1) * 26 + (r + 1))]; }

 private:
  std::array<int16_t, 32 * 26> cells_{};
};

// Which dialog is open, for the headless queries.
enum class OpenDialog { None, Settings, BestTimes, NewRecord };

// The game's state, grouped by what owns it; Game has them all, under these
// same names, so a reader sees at once what each part of the game touches.

// The board and the game on it (board model, cell actions, the clock).
struct BoardState {
  // cellValue: 0..8, kMine or kHitMine. cellState: a CellStateCode.
  // cellMark: scratch for the flood reveal, the colour the reveal's flood
  // fill left at the cell's pixel (kDesktop where it reached).
  CellArray cellValue, cellState, cellMark;
  int16_t gameState = GameIdle;
  int16_t minesLeft = 0, elapsedSeconds = 0, minesPlaced = 0, timerRunning = 0;
  int pressedColumn = 0, pressedRow = 0;  // the cell shown pressed, -1 for none
};

// Where the window is, worked out from the board's corner (PlaceWindow,
// ComputeGeometry), and whether the drag outline's bars are made.
struct WindowGeometry {
  int boardLeft = 0, boardTop = 0, boardRight = 0, boardBottom = 0;
  int windowLeft = 0, windowTop = 0, windowRight = 0, windowBottom = 0, windowWidth = 0, windowHeight = 0;
  int faceX = 0, faceY = 0;
  int16_t dragBarsReady = 0;
};

// The main loop's own: the menu highlight, the drag, the armed buttons (the
// tracked button is shared with the dialogs).
struct MainLoopState {
  int menuHover = 0, menuHoverShown = 0;
  int dragging = 0, dragX = 0, dragY = 0, outlineX = 0, outlineY = 0;
  int faceArmed = 0, buttonArmed = 0, buttonShownPressed = 0;
};

// The open dialog and what its loop keeps.
struct DialogState {
  OpenDialog dialog = OpenDialog::None;
  int dialogLeft = 0, dialogTop = 0, dialogRight = 0, dialogBottom = 0;
  float lastTick = 0, dialogOpenTime = 0;
  std::string typedName;
  int settingsChanged = 0, radioDirty = 0, activeField = 0, shownField = 0;
  std::array<std::string, 4> fieldText;  // 1 rows, 2 columns, 3 mines
};

class Game : public BoardState, public WindowGeometry, public MainLoopState, public DialogState {
 public:
  explicit Game(platform::Machine& machine);

  // Start-up, then the main loop; ends only through Machine::Exit.
  [[noreturn]] void Run();
  // Start-up: settings, graphics, pictures, clock, window, the first game.
  void StartUp();
  // One pass of the main loop.
  void MainLoopPass();
  // Saves the file, stops the clock, leaves graphics and ends the program
  // (status 0, or 1 when the file could not be written).
  [[noreturn]] void SaveSettingsAndExit();
  // Writes VESKA.CFG now; false (reported) when it could not be written.
  bool WriteSettingsFile();
  // The settings file is opened the machine's way.
  FileOpener OpenFileThroughMachine();

  // ---- Board and window (new_game.cpp)
  void PlaceWindow();
  void ComputeGeometry();
  void NewGame();
  void DrawWindow();

  // ---- Replays (replay.cpp)
  // Starts the game the machine's replay names, if any.
  void StartReplayedGame();
  // Writes this game's replay beside the settings file as VESKA-N.REP (N
  // the level, 1..3); a failure is reported and the game goes on.
  void WriteBestGameReplay();

  // ---- Cell actions (cell_actions.cpp)
  struct Cell {
    int c, r;
  };
  Cell CellAtPointer() const;
  bool PointerInBoard() const;
  void StartPress();
  void TrackPressedCell();
  void ToggleFlag();
  void ReleaseOnBoard();
  void LayMines(int c, int r);
  void FloodReveal(int c, int r);
  void OpenNumberCell(int p, int q);
  void FinishReveal(int c, int r, int v);
  void LoseGame(int c, int r);
  void WinGame();
  void DrawCovered(int c, int r);
  void DrawOpen(int c, int r);
  void DrawNumber(int c, int r, int n);

  // ---- Clock and counters (timer.cpp)
  void TimerOn();
  void TimerOff();
  void TimerHold();
  void TimerTick();
  void DrawMineCounter();
  void DrawTimeCounter();

  // ---- Main loop helpers (main_loop.cpp)
  void PutOutline(int x, int y);
  void EndDrag();
  void DrawMenuItem(int item, bool highlighted);
  void ShowCloseButton();
  bool InFace() const;
  bool InTitleBar() const;
  bool InCloseButton() const;
  int MenuItemAtPointer() const;

  // ---- Dialogs (game/dialogs)
  // Each returns whether it started a new game.
  bool SettingsCommand();
  bool BestTimesCommand();
  void CheckRecord();
  void SettingsDialog();
  void BestTimesDialog();
  void NewRecordDialog();
  void DrawMainTitleBar(bool active);
  void DrawDialogFrame(int body, const std::string& title, int titleX, bool closeButton);
  void DrawSunkenField(int a, int b, int c, int d, int fill);
  void WaitNextTick();
  void Beep(double ticks = 0.2);
  void OpenDialogCommon(int left, int top, int right, int bottom, bool holdsClock);
  void CloseDialogCommon(bool creditsClock);
  // The hover step of the button tracking: the watched button's look
  // follows the pointer while it is armed; draw(pressed) draws it.
  void ButtonHover(bool inside, void (Game::*draw)(bool pressed));
  // The press step: arms the button and draws it pressed.
  void ButtonPress(void (Game::*draw)(bool pressed));
  // The release step: true when a click on the button is complete.
  bool ButtonReleaseStep(bool (Game::*inside)(int x, int y) const);
  bool InDialogClose(int x, int y) const;
  bool InOkButton(int x, int y) const;
  void DrawDialogClose(bool pressed);
  void DrawOkButton(bool pressed);
  void DrawSettingsField(int field, bool focused);
  void ApplySettings();
  void AcceptName();
  // The program is asked to end, or has to, while a dialog is open: what
  // closing the dialog would keep (the name typed for a new record, the
  // settings chosen) is kept, so that the end saves it.
  void KeepWhatTheDialogHolds();

  // Text drawing with the game's font.
  void Text(std::string_view text, int colour, int x, int y) { DrawText(screen, font, text, colour, x, y); }

  platform::Machine& machine;
  Screen screen;
  Input input;
  Font font{};
  Pictures pictures;
  DataList data;

  // Settings and records (read from and written to the file).
  SavedState saved;
  Settings& settings = saved.settings;
  Records& records = saved.records;

  // The settings file's name on this machine.
  std::string settingsPath;
};

// Where a replayed game starts: its settings and its board's corner, as
// the header of a best game's replay holds them ("level=0 columns=9 rows=9
// mines=10 left=248 top=228").
struct ReplayedGame {
  Settings settings;
  int boardLeft = 0, boardTop = 0;
};
std::string ReplayedGameLine(const ReplayedGame& game);
// Nothing when the line is malformed or names a board the game cannot have.
std::optional<ReplayedGame> ParseReplayedGame(const std::string& line);

// Rounds to the nearest integer, halves to the even neighbour.
int RoundHalfEven(double v);
// Decimal digits padded with "0" to three characters (the counters).
std::string CounterText(int value);

}  // namespace veska
