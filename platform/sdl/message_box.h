#pragma once
// A message box of the programs' own under X11: their title, class and
// process id on it, as on their windows, so that a task bar groups it with
// them, and a wait that the caller can end (a signal to end the program
// must not wait for the player's answer).
#include <functional>
#include <string>

namespace platform {

struct MessageBox {
  std::string program;  // WM_CLASS, as the program's window has it
  std::string title;    // UTF-8
  std::string text;     // UTF-8; lines break at blanks to fit, and at '\n'
  std::string button = "OK";
};

enum class MessageBoxEnd {
  kAnswered,   // the button, Enter, Escape, Space or the window's close
  kCancelled,  // `cancelled` said so
  kNotShown,   // no X11 display could be opened
};

// Shows `box` over the X11 window `parent` (0: none) and waits for the
// player's answer, asking `cancelled` about every 50 ms whether to stop
// waiting (the box is then taken away).
MessageBoxEnd ShowMessageBox(const MessageBox& box, unsigned long parent, const std::function<bool()>& cancelled);

}  // namespace platform
