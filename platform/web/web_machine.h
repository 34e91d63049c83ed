#pragma once
// The browser machine: a canvas, the page's pointer, touch and key events,
// WebAudio for the speaker, the page's clock, and VESKA.CFG kept in the
// browser's local storage. Built with emscripten; the program's loops run
// unchanged, suspended (ASYNCIFY) while they wait so that the page lives.
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/machine.h"
#include "platform/picture.h"
#include "platform/replay/replay_player.h"
#include "platform/replay_script.h"
#include "platform/web/page_focus.h"

namespace platform {

class WebMachine : public Machine {
 public:
  // startMicros: the time of day the clock starts from; persistName: the
  // program file kept in local storage ("" for none).
  WebMachine(int64_t startMicros, std::string persistName);

  // The local time of day now, from the page's clock.
  static int64_t LocalMicrosSinceMidnight();

  // Where the page should look and what it should let the player type
  // (see PageFocus); asked whenever the picture is shown or the program
  // waits. Without it the page shows the whole screen.
  void SetPageFocus(std::function<PageFocus()> focus) { focus_ = std::move(focus); }
  // Keys the page gave that the program has not read yet, including those
  // still waiting for room in the keyboard buffer.
  size_t KeysNotRead() const { return waitingKeys_.size() + KeysWaiting(); }

  // Writes the kept file to local storage when its bytes changed.
  void Persist();
  // More files kept in local storage as they change (the best games'
  // replays), without the kept file's care for other tabs.
  void KeepAlso(const std::vector<std::string>& names);
  // Plays `replay` instead of the player's input (the page's ?replay=N):
  // the player's input is ignored but for Escape and leaving, which end
  // it; the program's files are a scratch copy, and nothing is kept.
  void PlayReplay(const Replay& replay);
  std::string FilePath(const std::string& name) const override;
  // The kept file as stored now (another tab may have written it), copied
  // over the program's copy; nothing when there is none or the storage is
  // blocked.
  std::optional<std::vector<uint8_t>> TakeStored();
  // Runs `save`, the program's save for a page that is being left or
  // hidden and may come back with a dialog still open. Its bytes are stored
  // at once; until the next save they stand for what was stored before,
  // which that save reads instead (unless another tab stored since), so
  // that the dialog's own copy (a record's time with half its name) does
  // not hold back what the dialog keeps in the end.
  void SaveForLeaving(const std::function<void()>& save);
  // The program ended with `status`: the file is kept and the page told.
  void Ended(int status);

  // For a program that never idles (a demo): runs `step` again and again,
  // in slices of half a display refresh between which the page has its
  // turn, until it returns true; then `done`. Returns at once; the page
  // calls each slice, so that the program needs no suspending at all. The
  // loop over the steps is made here, with `step` inlined into it: a frame
  // costs no call through a function object.
  template <typename Step>
  void RunInSlices(Step step, std::function<void()> done) {
    StartSlices(
        [this, step]() mutable {
          while (!sliceOver_) {
            if (step()) return true;
          }
          return false;
        },
        std::move(done));
  }
  // One slice; the page's scheduler calls it.
  void Slice();

  // The kept file is read afresh from local storage whenever the program
  // opens it, so that a save keeps what other tabs stored meanwhile.
  bool OpenFile(File& file, const std::string& path) override;
  bool ReplaceFile(const std::string& path, const std::string& bytes, std::string& error) override;

 protected:
  void Pump() override;
  void PlayTone(int frequencyHz, double ticks) override;
  void ModeChanged() override;
  void KeyPolled() override;
  void IdleWait(bool inputWaiting) override;

 private:
  bool Replaying() const { return replay_.has_value(); }
  // `slice` runs the steps of one slice: true when the program is done.
  void StartSlices(std::function<bool()> slice, std::function<void()> done);
  // The page's clock, read now.
  void ReadClock();
  // The pump of a key poll within a slice (see there).
  void PumpInSlice();
  void TakeEvents();
  void PresentIfDue(bool atOnce);
  // Shows the rows of the picture that changed; pointerWasAt: where the
  // pointer was shown, when it moved or was shown or hidden since (the
  // 16-colour mode; the 256-colour mode has no pointer).
  void ShowChangedRows(MouseStatus pointer, std::optional<int> pointerWasAt);
  // In the 256-colour mode: composes into picture_ the rows from `top` to
  // `bottom` (the whole picture when called) narrowed to those that
  // changed since the last present; returns the border's colour.
  uint32_t ComposeChanged256(int& top, int& bottom);
  // The page's text field now holds `utf8`: what changed is typed.
  void FieldEdited(const std::string& utf8);
  // The page cancelled a touch drag: the left button goes up where that
  // does nothing.
  void CancelPress();
  // Keys go to the keyboard buffer as it has room.
  void FeedWaitingKeys();
  void ShowFocus();
  void PersistAfterSave();

  std::string persistName_;
  std::vector<uint8_t> KeptBytes() const;
  std::vector<std::pair<std::string, std::vector<uint8_t>>> alsoKept_;
  std::string folder_;  // where the program's files are during a replay

  std::vector<uint8_t> persisted_;  // what the storage holds, as far as this page knows
  bool savePending_ = false, unreadableReported_ = false;
  // The program opened a file, or the storage refused one, since the last
  // Persist: the next wait keeps what changed.
  bool persistDue_ = false;
  // The last SaveForLeaving: the file it read and the bytes it stored.
  struct Provisional {
    std::vector<uint8_t> before, written;
  };
  std::optional<Provisional> provisional_;
  std::vector<uint8_t> lastRead_;   // the file as the last open read it
  std::vector<uint32_t> picture_;   // what the page shows
  std::vector<uint32_t> composed_;  // the next picture, while it is compared
  // In the 256-colour mode: video memory and the palette as last shown.
  std::vector<uint8_t> shownPixels_;
  std::array<Rgb6, 256> shownPalette_{};
  double startMs_ = 0, lastPresentMs_ = -1e9, lastYieldMs_ = 0;
  double nowMs_ = 0;          // the page's clock at the last pump
  double lastWaitMs_ = -1e9;  // when the program's last wait ended
  // In slices: the slice's loop and the end, and whether this slice's time
  // is up.
  std::function<bool()> slice_;
  std::function<void()> done_;
  bool slicing_ = false, sliceOver_ = false;
  // In a slice, the pump that follows a key poll is the short one; the
  // clock is read every `clockEvery_` of them, `untilClock_` polls from now.
  bool pollInSlice_ = false;
  int clockEvery_ = 1, untilClock_ = 1;
  ShownPicture shown_;                  // what the last present showed
  std::optional<ReplayPlayer> replay_;  // the replay played, if one is
  // Whether the page draws the pointer: not while fingers play.
  bool pointerDrawn_ = true;
  int DrawnVisibility() const { return pointerDrawn_ ? MouseVisibility() : -1; }
  bool inputSeen_ = false, presentPending_ = false;
  uint64_t keyPolls_ = 0;
  std::deque<std::string> waitingKeys_;
  std::function<PageFocus()> focus_;
  PageFocus shownFocus_;
  std::string fieldTyped_;               // what the page's field holds, in code page 437
  int lastPressX_ = 0, lastPressY_ = 0;  // where the left button last went down
  int fieldSync_ = 0, shownSync_ = -1;
  bool focusShown_ = false;
};

}  // namespace platform
