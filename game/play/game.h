#pragma once
// VESKA2: the whole game's state and operations, on one machine.
#include <array>
#include <cstdint>
#include <string>

#include "game/board/board.h"
#include "game/display/data_list.h"
#include "game/display/font.h"
#include "game/display/pictures.h"
#include "game/display/screen.h"
#include "game/input/input.h"
#include "game/play/timer.h"
#include "game/storage/settings.h"
#include "game/window/layout.h"
#include "game/window/window_geometry.h"
#include "platform/machine.h"

namespace veska {

// Which dialog is open, for the headless queries.
enum class OpenDialog { None, Settings, BestTimes, NewRecord };

// The main loop's own: the menu highlight, the drag, the armed buttons (the
// tracked button is shared with the dialogs).
struct MainLoopState {
  int menuHover = 0, menuHoverShown = 0;
  bool dragging = false;
  int dragX = 0, dragY = 0, outlineX = 0, outlineY = 0;
  bool faceArmed = false, buttonArmed = false, buttonShownPressed = false;
  int pressedColumn = 0, pressedRow = 0;  // the cell shown pressed, -1 for none
  bool dragBarsReady = false;             // the drag outline's bars are made for this window's size
};

// The open dialog and what its loop keeps.
struct DialogState {
  OpenDialog dialog = OpenDialog::None;
  int dialogLeft = 0, dialogTop = 0, dialogRight = 0, dialogBottom = 0;
  float lastTick = 0, dialogOpenTime = 0;
  std::string typedName;
  bool settingsChanged = false, radioDirty = false;
  int activeField = 0, shownField = 0;
  std::array<std::string, 4> fieldText;  // 1 rows, 2 columns, 3 mines
};

class Game : public MainLoopState, public DialogState {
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

  // The settings a new game takes (the headless tests' way to choose a
  // board; the player's is the settings dialog).
  void UseSettings(const Settings& s) { settings = s; }
  // The parts, for reading (the queries, the tests); the board's and the
  // clock's own transitions keep them whole.
  Board& board() { return board_; }
  const Board& board() const { return board_; }
  Timer& timer() { return timer_; }
  const Timer& timer() const { return timer_; }
  const WindowGeometry& geometry() const { return geometry_; }
  const SavedState& saved() const { return saved_; }

  // ---- Board and window (new_game.cpp)
  void PlaceWindow();
  void ComputeGeometry();
  // The board's corner moves there and the rest of the window follows.
  void MoveBoardTo(int left, int top);
  void NewGame();
  void MakeDragBars();
  void DrawWindow();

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
  void StopTimer();
  void FloodReveal(int c, int r);
  void OpenReachedArea(const std::array<std::array<bool, Board::kMaxRows>, Board::kMaxColumns>& reached);
  void OpenNumberCell(int p, int q);
  void FinishReveal(int c, int r, int v);
  void LoseGame(int c, int r);
  void WinGame();
  void DrawCovered(int c, int r);
  void DrawOpen(int c, int r);
  void DrawNumber(int c, int r, int n);
  void DrawFace();
  void RestorePressedCell();
  Point CellCorner(int c, int r) const;

  // ---- Clock and counters (timer.cpp)
  // The once-per-second event's handler: a second more, shown.
  void TimerTick();
  void DrawCounter(const Rect& box, int value);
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

  Board board_;
  Timer timer_;
  WindowGeometry geometry_;

  // Settings and records (read from and written to the file).
  SavedState saved_;
  Settings& settings = saved_.settings;
  Records& records = saved_.records;

  // The settings file's name on this machine.
  std::string settingsPath;
};

}  // namespace veska
