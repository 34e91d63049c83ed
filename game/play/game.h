#pragma once
// VESKA2 on one machine: the parts of the game, each with its own state,
// and the operations that join them. The parts:
//   Board           cells, mines, flags, the mines counter, the game state
//   Timer           the seconds and the once-per-second event
//   WindowGeometry  where the window is (layout.h: where everything in it is)
//   MainLoopState   the menu highlight, the drag, the armed face
//   ButtonTracker   the one armed button, shared with the dialogs
//   DialogLoop      the open dialog and the loop it runs in
//   SavedState      the settings and records of VESKA.CFG
#include <array>
#include <optional>
#include <string>

#include "game/board/board.h"
#include "game/dialogs/button_tracker.h"
#include "game/dialogs/dialog_loop.h"
#include "game/dialogs/text_field.h"
#include "game/display/data_list.h"
#include "game/display/font.h"
#include "game/display/pictures.h"
#include "game/display/screen.h"
#include "game/input/input.h"
#include "game/play/timer.h"
#include "game/storage/settings.h"
#include "game/window/counters.h"
#include "game/window/layout.h"
#include "game/window/window_geometry.h"
#include "game/window/window_view.h"
#include "platform/machine.h"
#include "platform/replay/game_recorder.h"

namespace veska {

// The main loop's own: the menu highlight, the drag and its outline, the
// armed face, the cell shown pressed.
struct MainLoopState {
  int menuHover = 0, menuHoverShown = 0;  // the menu item under the pointer and the one drawn highlighted
  bool dragging = false;
  int dragX = 0, dragY = 0;        // where the outline goes next
  int outlineX = 0, outlineY = 0;  // where it is drawn
  bool faceArmed = false;
  int pressedColumn = 0, pressedRow = 0;  // the cell shown pressed, -1 for none
  bool dragBarsReady = false;             // the outline's bars are made for this window's size
};

class Game {
 public:
  explicit Game(platform::Machine& machine);

  // Start-up, then the main loop; ends only through Machine::Exit.
  [[noreturn]] void Run();
  // Start-up: settings, graphics, pictures, clock, window, the first game.
  void StartUp();
  // One pass of the main loop.
  void MainLoopPass();

  // ---- Reading the parts (the queries, the tests).
  const Board& board() const { return board_; }
  const Timer& timer() const { return timer_; }
  const WindowGeometry& geometry() const { return geometry_; }
  const SavedState& saved() const { return saved_; }
  const MainLoopState& mainLoop() const { return loop_; }
  const ButtonTracker& button() const { return button_; }
  OpenDialog dialog() const { return dialogs_.Open(); }
  // The game in play set its level's record (its name typed or being typed).
  bool SetARecord() const { return setARecord_; }
  std::optional<Rect> DialogArea() const { return dialogs_.OpenArea(); }
  std::optional<FocusedField> Focus() const { return dialogs_.Focus(); }
  const Screen& screen() const { return screen_; }
  const Pictures& pictures() const { return pictures_; }
  const Font& font() const { return font_; }
  // The input of the game being played, or of the last one.
  const platform::GameRecorder& recording() const { return recorder_; }

  // ---- What the tests drive directly.
  // The board's and the clock's own transitions keep them whole.
  Board& board() { return board_; }
  Timer& timer() { return timer_; }
  Input& input() { return input_; }
  // The settings a new game takes (the player's way is the settings dialog).
  void UseSettings(const Settings& s) { settings_ = s; }
  // The window at its start-up place for the settings' board.
  void PlaceWindow();
  // The board's corner moves there and the rest of the window follows.
  void MoveBoardTo(int left, int top);
  void NewGame();
  void StartPress();
  void ReleaseOnBoard();
  void LayMines(int c, int r);
  void FloodReveal(int c, int r);
  // The once-per-second event's handler: a second more, shown.
  void TimerTick();

  // ---- What the page asks for (save_and_end.cpp).
  // Writes the file as ending the program now would, with what an open
  // dialog holds so far; the dialog stays open.
  void SaveAsIfEnding();
  // Records another copy of the game stored: the better of each level's
  // is kept, but not while a new record is being named (that dialog's
  // save takes them in).
  void TakeInRecords(const Records& theirs);

 private:
  struct Cell {
    int c, r;
  };

  // ---- Saving and ending (save_and_end.cpp)
  [[noreturn]] void SaveSettingsAndExit();
  bool WriteSettingsFile();
  void SaveOnAbruptEnd();
  FileOpener OpenFileThroughMachine();

  // ---- The window (new_game.cpp; its drawing: view_)
  void ComputeGeometry();
  void MakeDragBars();

  // ---- The board's cells (cell_actions.cpp)
  Cell CellAtPointer() const;
  Cell CellAt(int x, int y) const;
  bool PointerInBoard() const;
  Point CellCorner(int c, int r) const;
  void TrackPressedCell();
  void RestorePressedCell();
  void ToggleFlag();
  void OpenReachedArea(const std::array<std::array<bool, Board::kMaxRows>, Board::kMaxColumns>& reached);
  void OpenNumberCell(int p, int q);
  void FinishReveal(int c, int r, int v);
  void LoseGame(int c, int r);
  void WinGame();
  void DrawCovered(int c, int r);
  void DrawOpen(int c, int r);
  void DrawNumber(int c, int r, int n);

  // ---- The main loop's steps (main_loop.cpp)
  void FollowDrag();
  void HighlightMenu();
  void DispatchPress();
  void DispatchLeftRelease();
  void StartDrag();
  void EndDrag();
  void PutOutline(int x, int y);
  bool InFace() const;
  bool InTitleBar() const;
  bool InCloseButton() const;
  int MenuItemAtPointer() const;

  // ---- Keys that play (keys_that_play.cpp)
  // What a key read in the main loop does; true when it started a new game.
  bool PlayKey(const std::string& key);
  void MovePointerToCell(int dc, int dr);

  // ---- Replays (replay.cpp)
  // Starts the game the machine's replay names, if any.
  void StartReplayedGame();
  // Takes this won game's replay, for VESKA-N.REP beside the settings
  // file (N the level, 1..3), when its time is the level's new best.
  void TakeBestGameReplay();
  // After a save: writes the replay taken, when the file kept its time as
  // the level's best (not another copy's better or equal one); a failure
  // is reported and the game goes on.
  void WriteBestGameReplay();
  // After a save kept pending (another program held the lock): the replay
  // taken waits beside its name with the record's time, and ...
  void KeepBestGameReplayPending();
  // ... a start that wrote the pending saves to the file gives the name to
  // the replay of each level's record the file keeps, and removes the rest.
  void PlacePendingReplays();

  // ---- The dialogs' commands (commands.cpp)
  // True when it started a new game.
  bool SettingsCommand();
  void BestTimesCommand();
  // A won game whose time beats its level's best asks for a name.
  void CheckRecord();

  void Text(std::string_view text, int colour, int x, int y) { DrawText(screen_, font_, text, colour, x, y); }

  platform::Machine& machine_;
  platform::GameRecorder recorder_{machine_};
  Screen screen_;
  Input input_;
  Font font_{};
  Pictures pictures_;
  DataList data_;

  Board board_;
  Timer timer_;
  WindowGeometry geometry_;
  WindowView view_{screen_, font_, pictures_, geometry_};
  MainLoopState loop_;
  ButtonTracker button_;
  DialogLoop dialogs_;
  // The name typed at the last record, offered again at the next.
  TextField recordName_{kNameLength};
  bool setARecord_ = false;

  // Settings and records (read from and written to the file).
  SavedState saved_;
  Settings& settings_ = saved_.settings;
  Records& records_ = saved_.records;
  // The settings file's name on this machine.
  std::string settingsPath_;
  // A new record's replay, until a save shows whether the file kept it.
  struct BestGameReplay {
    std::string path;
    int level;
    int16_t seconds;
    std::string script;
  };
  std::optional<BestGameReplay> bestReplay_;
};

}  // namespace veska
