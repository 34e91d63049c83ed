#pragma once
// One piece of the user's input as the machine received it, with the
// clock's elapsed time: what a recording keeps. A long game logs millions
// of them, so an event is small (24 bytes) and holds its key's bytes
// itself.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// A key's bytes as the keyboard buffer holds them: one byte, or 0 and a
// scan code.
class EventKey {
 public:
  static constexpr size_t kMostBytes = 2;

  // Keeps `bytes`; anything longer than a key is kept as no bytes (it
  // names no key either way).
  EventKey& operator=(std::string_view bytes) {
    size_ = bytes.size() <= kMostBytes ? static_cast<uint8_t>(bytes.size()) : 0;
    bytes.copy(bytes_.data(), size_);
    return *this;
  }
  std::string_view View() const { return {bytes_.data(), size_}; }
  size_t size() const { return size_; }
  char operator[](size_t i) const { return bytes_[i]; }

 private:
  std::array<char, kMostBytes> bytes_{};
  uint8_t size_ = 0;
};

struct InputEvent {
  enum class Kind : uint8_t {
    Move,    // x, y
    Button,  // button, down
    Key,     // key: one byte, or 0 and a scan code
    Close,   // the operating system asked the program to end
    Poll,    // the program polled the keyboard (a frame of a program that never idles)
  };
  int64_t micros = 0;
  int x = 0, y = 0;
  Kind kind = Kind::Move;
  uint8_t button = 0;
  bool down = false;
  // A move or a click the program made from a key (Machine::MouseMoveTo,
  // MouseClick): not input of its own. A replay leaves it out (the key is
  // in it); what lists the game's moves and clicks (RawVF) keeps it.
  bool byProgram = false;
  EventKey key;

  static InputEvent Of(Kind kind, int64_t micros) {
    InputEvent e;
    e.kind = kind;
    e.micros = micros;
    return e;
  }
};

static_assert(sizeof(InputEvent) <= 24, "a game logs millions of input events");

}  // namespace platform
