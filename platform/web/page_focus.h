#pragma once
// What the page needs to know of a program to show it on a small screen
// and to let a touch screen type into it (page/veska-view.js,
// page/veska-typing.js).
#include <string>

namespace platform {

struct PageRect {
  int left = 0, top = 0, right = -1, bottom = -1;  // both corners included; empty when right < left
  bool operator==(const PageRect&) const = default;
};

struct PageFocus {
  // The part of the screen worth showing: the program's window and its
  // open dialog, if any.
  PageRect window, dialog;
  // The text field being edited: none, any text, or digits; its text in
  // code page 437, how long it may grow and where it is.
  enum Field { kNone = 0, kText = 1, kDigits = 2 } field = kNone;
  std::string text;
  int maxLength = 0;
  PageRect fieldRect;
  // Where a press drags the window: a drag the page cancels is let go
  // where it began when it began there, else beside the window; a finger
  // that lands there and moves drags the window, not the view.
  PageRect grab;
  // The part of the window the view shows first.
  PageRect board;
  bool operator==(const PageFocus&) const = default;
};

}  // namespace platform
