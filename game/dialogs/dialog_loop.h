#pragma once
// The one loop every dialog runs in, and what all dialogs share: the
// frame, the saved screen under it, the tick pacing, the button and its
// tracking, Enter and Escape, the beep, the clock's hold and credit, and
// what happens when the program is asked to end meanwhile.
#include <functional>
#include <string_view>

#include "game/dialogs/button_tracker.h"
#include "game/dialogs/dialog.h"
#include "game/display/font.h"
#include "game/display/pictures.h"
#include "game/display/screen.h"
#include "game/input/input.h"
#include "game/play/timer.h"
#include "platform/machine.h"

namespace veska {

// What the loop needs from the rest of the game.
struct DialogHooks {
  std::function<void(bool active)> drawTitleBar;  // the game window's title bar
  std::function<void()> tick;                     // the clock's second, counted and shown
  std::function<void()> end;                      // saves and ends the program; never returns
};

class DialogLoop {
 public:
  DialogLoop(platform::Machine& machine, Screen& screen, Input& input, const Font& font, const Pictures& pictures,
             Timer& timer, ButtonTracker& button, DialogHooks hooks);

  // Opens the dialog, runs its ticks until it closes, keeps what it holds
  // and closes it. True when what it kept is to be written to the settings
  // file (its Keep says so): the caller writes it.
  //
  // Input a dialog leaves for the main loop: a dialog reads the left
  // button only. Each tick takes the left presses and releases made since
  // the last, so a dialog closed by its button leaves none of them; one
  // closed by Enter or Escape leaves those of its last tick. Right presses
  // and releases are never taken here: the main loop's next pass sees
  // them, counted together and placed at the last one, as the mouse
  // driver reports them.
  [[nodiscard]] bool Run(Dialog& dialog);
  // The open dialog, None between dialogs.
  OpenDialog Open() const { return openKind_; }
  // The program has to end while a dialog is open: what its close would
  // keep is kept, with the keys typed that it has not taken yet, so that
  // the end saves it. Nothing between dialogs.
  void KeepWhatTheDialogHolds();
  // The same for a save that the dialog outlives (a page left that may
  // come back): the dialog stays open and keeps again when it closes.
  void KeepWhatTheDialogHoldsSoFar();
  // The open dialog's rectangle and its focused field, if any.
  std::optional<Rect> OpenArea() const;
  std::optional<FocusedField> Focus() const { return open_ ? open_->Focus() : std::nullopt; }

  // ---- For the dialogs' drawing.
  Screen& GetScreen() { return screen_; }
  const Pictures& GetPictures() const { return pictures_; }
  const Rect& Area() const { return area_; }
  void Text(std::string_view text, int colour, int x, int y) { DrawText(screen_, font_, text, colour, x, y); }
  // The frame: the body in `body`, the title bar with `title` at titleX.
  void DrawFrame(int body, std::string_view title, int titleX, bool closeButton);
  // A field sunk into the body: `fill` inside, grey and black edges.
  void DrawSunkenField(const Rect& field, int fill);
  // The dialogs' close button, raised or pressed.
  void DrawCloseButton(bool pressed);
  bool InCloseButton(int x, int y) const { return layout::DialogCloseHit(area_).Contains(x, y); }
  void MouseHide() { input_.MouseHide(); }
  void MouseShow() { input_.MouseShow(); }
  // The dialogs' tone: 1000 Hz for `ticks` clock ticks.
  void Beep(double ticks = 0.2) { machine_.Tone(1000, ticks); }

 private:
  void OpenFor(Dialog& dialog);
  void Close(bool creditsClock);
  // One tick's input; true when it closed the dialog.
  bool Tick(Dialog& dialog);
  bool Pass(Dialog& dialog);
  // Waits for the clock's next tick (about 18 a second), or after a settled
  // pass for the tick after input came; a request to end that comes
  // meanwhile ends the program here.
  void WaitNextTick();

  platform::Machine& machine_;
  Screen& screen_;
  Input& input_;
  const Font& font_;
  const Pictures& pictures_;
  Timer& timer_;
  ButtonTracker& button_;
  DialogHooks hooks_;
  ImageBuffer under_;  // the screen under the open dialog
  // The dialog being run, only while Run is on the stack: a program that
  // ends inside a dialog (its end, or the test machine's power going off)
  // leaves Run by an exception, and the dialog is gone then.
  Dialog* open_ = nullptr;
  // Which dialog is open, as the queries report it; it stays what it was
  // when the program ended inside a dialog.
  OpenDialog openKind_ = OpenDialog::None;
  Rect area_{0, 0, 0, 0};
  // The keys typed and not yet taken go to the open dialog, up to one
  // that would close it.
  void TakeKeysTyped();
  float lastTick_ = 0, openTime_ = 0;
  int64_t openMidnights_ = 0;  // the clock's midnights when a dialog holding it opened
  // The last pass took no input and drew nothing, and no input waits.
  bool settled_ = false;
};

}  // namespace veska
