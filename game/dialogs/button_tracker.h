#pragma once
// The one button a press has armed: the window's close button in the main
// loop, a dialog's close or OK button while that dialog is open. The main
// loop and the dialogs share it, as the program always did: a close button
// armed when a dialog opens stays armed in the dialog.
#include <functional>

#include "game/input/input.h"

namespace veska {

class ButtonTracker {
 public:
  // draw(pressed) draws the button raised or pressed.
  using Draw = std::function<void(bool pressed)>;

  explicit ButtonTracker(Input& input) : input_(input) {}

  // While armed, the button's look follows the pointer: pressed inside,
  // raised outside.
  void Hover(bool inside, const Draw& draw);
  // A press on the button arms it and draws it pressed.
  void Press(const Draw& draw);
  // A left release: true when it completes a click on the armed button
  // (`inside` says where the release was); otherwise the button is no
  // longer armed. False when there was no release.
  bool ReleaseStep(const std::function<bool(int x, int y)>& inside);
  // Not armed and shown raised (the look is the caller's to draw).
  void Disarm() { armed_ = shownPressed_ = false; }

  bool Armed() const { return armed_; }
  bool ShownPressed() const { return shownPressed_; }

 private:
  void Show(bool pressed, const Draw& draw);

  Input& input_;
  bool armed_ = false, shownPressed_ = false;
};

}  // namespace veska
