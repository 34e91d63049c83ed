#pragma once
// What each dialog is to the dialog loop that runs it.
#include <optional>
#include <string>

#include "game/window/layout.h"

namespace veska {

class DialogLoop;

// Which dialog is open, for the headless queries.
enum class OpenDialog { None, Settings, BestTimes, NewRecord };

// The text field a dialog is being typed into, for a page that shows a
// field of its own over it (a phone's keyboard needs one).
struct FocusedField {
  bool digitsOnly;
  std::string text;  // code page 437
  int maxLength;
  Rect area;
};

class Dialog {
 public:
  struct Shape {
    OpenDialog kind;
    Rect area;        // where it opens; the screen under it is saved
    bool holdsClock;  // the clock is held while it is open and credited at its close
    // A new-record dialog opens by itself when a game is won, not from a
    // click: it takes no armed button over from the main loop.
    bool disarmsAtOpen;
  };

  explicit Dialog(const Shape& shape) : shape_(shape) {}
  virtual ~Dialog() = default;
  Dialog(const Dialog&) = delete;
  Dialog& operator=(const Dialog&) = delete;

  const Shape& GetShape() const { return shape_; }

  // The frame and the contents, once at the opening.
  virtual void Draw(DialogLoop& ui) = 0;
  // First in every tick (the settings' radio buttons after a change).
  virtual void Refresh(DialogLoop&) {}
  // The dialog's button (close or OK): where a press arms it, how it looks.
  virtual bool InButton(int x, int y) const = 0;
  virtual void DrawButton(DialogLoop& ui, bool pressed) = 0;
  // Enter or Escape was typed: true when that closes the dialog.
  virtual bool ClosesOn(const std::string& key, DialogLoop& ui) = 0;
  // Every tick's key, "" when none, after Enter and Escape were looked at.
  virtual void Key(const std::string&, DialogLoop&) {}
  // A left press at (x, y), before the loop looks whether it was on the
  // button.
  virtual void Click(int, int) {}
  // What the dialog's close keeps: done when it closes, and when the
  // program has to end while it is open. True when the settings file is
  // to be written for it.
  virtual bool Keep() { return false; }
  // The field being typed into, if any.
  virtual std::optional<FocusedField> Focus() const { return std::nullopt; }

 private:
  Shape shape_;
};

}  // namespace veska
