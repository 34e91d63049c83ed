#include "game/dialogs/dialog_loop.h"

#include "game/display/colours.h"
#include "game/display/rounding.h"

namespace veska {

DialogLoop::DialogLoop(platform::Machine& machine, Screen& screen, Input& input, const Font& font,
                       const Pictures& pictures, Timer& timer, ButtonTracker& button, DialogHooks hooks)
    : machine_(machine),
      screen_(screen),
      input_(input),
      font_(font),
      pictures_(pictures),
      timer_(timer),
      button_(button),
      hooks_(std::move(hooks)) {}

bool DialogLoop::Run(Dialog& dialog) {
  struct Forget {
    Dialog*& open;
    ~Forget() { open = nullptr; }
  } forget{open_};
  OpenFor(dialog);
  dialog.Draw(*this);
  input_.MouseShow();
  while (!Tick(dialog)) WaitNextTick();
  const bool kept = dialog.Keep();
  Close(dialog.GetShape().holdsClock);
  return kept;
}

bool DialogLoop::Tick(Dialog& dialog) {
  const uint64_t taken = input_.Taken();
  const uint64_t drawn = machine_.Screen16().Generation();
  const bool closes = Pass(dialog);
  // A pass that took no input and drew nothing left everything as it was:
  // so will the passes after it, until input comes.
  settled_ = input_.Taken() == taken && machine_.Screen16().Generation() == drawn && !machine_.InputWaiting();
  return closes;
}

bool DialogLoop::Pass(Dialog& dialog) {
  input_.MouseRead();
  const std::string key = input_.ReadKey();
  dialog.Refresh(*this);
  const auto draw = [&](bool pressed) { dialog.DrawButton(*this, pressed); };
  const auto inside = [&](int x, int y) { return dialog.InButton(x, y); };
  button_.Hover(inside(input_.mouseX, input_.mouseY), draw);
  if ((key == "\r" || key == "\x1b") && dialog.ClosesOn(key, *this)) return true;
  dialog.Key(key, *this);
  if (input_.TakePress(platform::kLeft)) {
    dialog.Click(input_.mouseX, input_.mouseY);
    if (inside(input_.mouseX, input_.mouseY)) button_.Press(draw);
  }
  return button_.ReleaseStep(inside);
}

void DialogLoop::KeepWhatTheDialogHolds() {
  // The keys typed before the end that the dialog has not taken yet (it
  // takes one a tick) are its own.
  TakeKeysTyped();
  KeepWhatTheDialogHoldsSoFar();
  open_ = nullptr;
  openKind_ = OpenDialog::None;
}

void DialogLoop::KeepWhatTheDialogHoldsSoFar() {
  if (open_) open_->Keep();
}

std::optional<Rect> DialogLoop::OpenArea() const {
  if (!open_) return std::nullopt;
  return area_;
}

void DialogLoop::TakeKeysTyped() {
  if (!open_) return;
  for (const std::string& key : machine_.TakeKeysTyped()) {
    if ((key == "\r" || key == "\x1b") && open_->ClosesOn(key, *this)) return;
    open_->Key(key, *this);
  }
}

void DialogLoop::WaitNextTick() {
  // Every spin ends a pass for the machine: the input of the tick comes in
  // while the loop waits, and its next pass sees all of it. A slow machine
  // may reach the tick with some of that input not yet taken (a tap's
  // release behind its press): it is taken then.
  // After a settled pass, the passes until input comes would change
  // nothing: the loop sleeps through the ticks until it comes, and the
  // tick in which it came is the next pass's.
  bool settled = settled_;
  const uint64_t fed = machine_.InputsFed();
  while (true) {
    const float now = machine_.TimeOfDay();
    if (now != lastTick_) {
      lastTick_ = now;
      machine_.TakeMouseInput();
      return;
    }
    if (machine_.QuitRequested()) {
      // The program is asked to end while a dialog is open: keep what the
      // player has typed for a new record or chosen in the settings, as
      // closing the dialog would, then end as the close button does.
      KeepWhatTheDialogHolds();
      hooks_.end();
    }
    // A tick that passed during the wait comes first: what came in since is
    // the next tick's.
    settled = settled && machine_.InputsFed() == fed && !machine_.InputWaiting();
    const auto tickPassed = [this] { return machine_.TimeOfDay() != lastTick_; };
    if (settled) {
      machine_.IdleUntilInput(tickPassed);
    } else {
      machine_.Idle(tickPassed);
    }
  }
}

void DialogLoop::OpenFor(Dialog& dialog) {
  const Dialog::Shape& shape = dialog.GetShape();
  open_ = &dialog;
  openKind_ = shape.kind;
  if (shape.disarmsAtOpen) button_.Disarm();
  if (shape.holdsClock) {
    openTime_ = machine_.TimeOfDay();
    openMidnights_ = machine_.MidnightsPassed();
    timer_.Hold();
  }
  area_ = shape.area;
  input_.MouseHide();
  hooks_.drawTitleBar(false);
  screen_.SaveRect(area_.x1, area_.y1, area_.x2, area_.y2, under_, 0);
}

void DialogLoop::Close(bool creditsClock) {
  button_.Disarm();
  input_.MouseHide();
  screen_.PutImage(area_.x1, area_.y1, under_, 0, PutMode::Copy);
  hooks_.drawTitleBar(true);
  if (creditsClock && timer_.Running()) {
    timer_.Resume();
    // The seconds the dialog was open, less the one the tick below adds.
    double open = static_cast<double>(machine_.TimeOfDay()) - static_cast<double>(openTime_);
    // Past midnight the time of day starts again from 0: count every day.
    open += 86400.0 * static_cast<double>(machine_.MidnightsPassed() - openMidnights_);
    timer_.Add(RoundHalfEven(open - 1));
    hooks_.tick();
  }
  // Only a dialog that does not credit the clock shows the pointer again;
  // after the others the main loop's next pass does.
  if (!creditsClock) input_.MouseShow();
  open_ = nullptr;
  openKind_ = OpenDialog::None;
}

void DialogLoop::DrawFrame(int body, std::string_view title, int titleX, bool closeButton) {
  const int L = area_.x1, T = area_.y1, R = area_.x2, B = area_.y2;
  const Rect inside = layout::DialogBody(area_), bar = layout::DialogTitleBar(area_);
  screen_.FillBox(inside.x1, inside.y1, inside.x2, inside.y2, body);
  screen_.FillBox(bar.x1, bar.y1, bar.x2, bar.y2, kDarkBlue);
  screen_.FillBox(L, T + 18, R - 3, T + 21, kWhite);
  screen_.FillBox(L, T + 22, L + 2, B - 3, kWhite);
  screen_.FillBox(R - 2, T + 18, R, B, kDarkGrey);
  screen_.FillBox(L, B - 2, R - 3, B, kDarkGrey);
  if (closeButton) DrawCloseButton(false);
  const Point at = layout::DialogTitle(area_, titleX);
  Text(title, kWhite, at.x, at.y);
}

void DialogLoop::DrawSunkenField(const Rect& f, int fill) {
  screen_.FillBox(f.x1, f.y1, f.x2, f.y2, fill);
  screen_.DrawBox(f.x1 - 1, f.y1 - 1, f.x2 + 1, f.y2 + 1, kGrey, kSolid);
  screen_.DrawLine(f.x2 + 1, f.y1, f.x2 + 1, f.y2 + 1, kBlack, kSolid);
  screen_.DrawLine(f.x1, f.y2 + 1, f.x2 + 1, f.y2 + 1, kBlack, kSolid);
}

void DialogLoop::DrawCloseButton(bool pressed) {
  const Point at = layout::DialogClose(area_);
  screen_.PutImage(at.x, at.y, pictures_.ClosePictures, pressed ? 1 : 0, PutMode::Copy);
}

}  // namespace veska
