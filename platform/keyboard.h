#pragma once
// The BIOS keyboard buffer: keys in the order typed, read one at a time.
#include <cstdint>
#include <deque>
#include <string>

namespace platform {

// PC scan codes of the extended keys (the byte after the zero byte).
enum ScanCode : uint8_t {
  kScanShiftTab = 15,
  kScanF1 = 59,  // F1..F10 are 59..68
  kScanHome = 71,
  kScanUp = 72,
  kScanPgUp = 73,
  kScanLeft = 75,
  kScanRight = 77,
  kScanEnd = 79,
  kScanDown = 80,
  kScanPgDn = 81,
  kScanIns = 82,
  kScanDel = 83,
  kScanF11 = 133,
  kScanF12 = 134,
};

// Key codes of the ordinary keys the programs test.
enum KeyCode : uint8_t { kBackspace = 8, kTab = 9, kEnter = 13, kEscape = 27 };

// An ordinary key: one byte. An extended key: a zero byte and its scan code.
std::string OrdinaryKey(uint8_t code);
std::string ExtendedKey(uint8_t scan);

class KeyboardBuffer {
 public:
  // Like the BIOS buffer: 15 keys; a key typed into a full buffer is lost.
  static constexpr size_t kCapacity = 15;

  // Adds a key (one or two bytes). Returns false when the buffer was full.
  bool Push(std::string key);
  // The next key, or the empty string when none is waiting. Never waits.
  std::string Read();
  bool Waiting() const { return !keys_.empty(); }
  // How many keys are waiting.
  size_t Size() const { return keys_.size(); }

 private:
  std::deque<std::string> keys_;
};

}  // namespace platform
