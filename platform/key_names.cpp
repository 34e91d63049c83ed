#include "platform/key_names.h"

#include <charconv>
#include <map>

#include "platform/keyboard.h"

namespace platform {

namespace {

const std::map<std::string, std::string>& Names() {
  static const std::map<std::string, std::string> kNames = {
      {"enter", OrdinaryKey(kEnter)},
      {"esc", OrdinaryKey(kEscape)},
      {"tab", OrdinaryKey(kTab)},
      {"backspace", OrdinaryKey(kBackspace)},
      {"shift+tab", ExtendedKey(kScanShiftTab)},
      {"up", ExtendedKey(kScanUp)},
      {"down", ExtendedKey(kScanDown)},
      {"left", ExtendedKey(kScanLeft)},
      {"right", ExtendedKey(kScanRight)},
      {"home", ExtendedKey(kScanHome)},
      {"end", ExtendedKey(kScanEnd)},
      {"pgup", ExtendedKey(kScanPgUp)},
      {"pgdn", ExtendedKey(kScanPgDn)},
      {"ins", ExtendedKey(kScanIns)},
      {"del", ExtendedKey(kScanDel)},
      {"f11", ExtendedKey(kScanF11)},
      {"f12", ExtendedKey(kScanF12)},
      {"shift", ""},
      {"ctrl", ""},
      {"alt", ""},
  };
  return kNames;
}

std::optional<int> SmallNumber(const std::string& s) {
  int v = 0;
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, v);
  if (ec != std::errc() || p != end || s.empty()) return std::nullopt;
  return v;
}

}  // namespace

std::optional<std::string> KeyByName(const std::string& name) {
  if (auto it = Names().find(name); it != Names().end()) return it->second;
  if (name.size() >= 2 && name[0] == 'f') {
    if (auto n = SmallNumber(name.substr(1)); n && *n >= 1 && *n <= 10) {
      return ExtendedKey(static_cast<uint8_t>(kScanF1 + *n - 1));
    }
  }
  if (auto n = SmallNumber(name); n && *n >= 1 && *n <= 255) return OrdinaryKey(static_cast<uint8_t>(*n));
  return std::nullopt;
}

std::optional<std::string> KeyName(const std::string& key) {
  if (key.size() == 2 && key[0] == 0) {
    const auto scan = static_cast<uint8_t>(key[1]);
    if (scan >= kScanF1 && scan < kScanF1 + 10) {
      std::string name(1, 'f');
      name.append(std::to_string(scan - kScanF1 + 1));
      return name;
    }
    for (const auto& [name, bytes] : Names()) {
      if (bytes == key) return name;
    }
    return std::nullopt;
  }
  if (key.size() == 1 && key[0] != 0) return std::to_string(static_cast<unsigned char>(key[0]));
  return std::nullopt;
}

}  // namespace platform
