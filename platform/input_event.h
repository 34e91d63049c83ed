#pragma once
// One piece of the user's input as the machine received it, with the
// clock's elapsed time: what a recording keeps.
#include <cstdint>
#include <string>

namespace platform {

struct InputEvent {
  enum class Kind : uint8_t {
    Move,    // x, y
    Button,  // button, down
    Key,     // key: one byte, or 0 and a scan code
    Close,   // the operating system asked the program to end
    Poll,    // the program polled the keyboard (a frame of a program that never idles)
  };
  Kind kind = Kind::Move;
  int64_t micros = 0;
  int x = 0, y = 0;
  int button = 0;
  bool down = false;
  std::string key;
  // A move or a click the program made from a key (Machine::MouseMoveTo,
  // MouseClick): not input of its own. A replay leaves it out (the key is
  // in it); what lists the game's moves and clicks (RawVF) keeps it.
  bool byProgram = false;

  static InputEvent Of(Kind kind, int64_t micros) {
    InputEvent e;
    e.kind = kind;
    e.micros = micros;
    return e;
  }
};

}  // namespace platform
