/*
 * Translates between key names and keyboard buffer bytes, with one table for the script's names
 * and the page's. F1 to F10 are computed from their scan codes instead of listed. Lookups try the
 * table first, then the function keys, then a decimal code or a Ctrl letter.
 */
#include "platform/key_names.h"

#include <charconv>

#include "platform/keyboard.h"

namespace platform {

namespace {

struct NamedKey {
  const char* script;
  const char* page;  // nullptr: the page gives it as another key with Shift (Tab)
  bool extended;
  uint8_t code;  // the key's byte, or the scan code after the zero byte
};

constexpr NamedKey kNamedKeys[] = {
    {"enter", "Enter", false, kEnter},
    {"esc", "Escape", false, kEscape},
    {"tab", "Tab", false, kTab},
    {"backspace", "Backspace", false, kBackspace},
    {"shift+tab", nullptr, true, kScanShiftTab},
    {"up", "ArrowUp", true, kScanUp},
    {"down", "ArrowDown", true, kScanDown},
    {"left", "ArrowLeft", true, kScanLeft},
    {"right", "ArrowRight", true, kScanRight},
    {"home", "Home", true, kScanHome},
    {"end", "End", true, kScanEnd},
    {"pgup", "PageUp", true, kScanPgUp},
    {"pgdn", "PageDown", true, kScanPgDn},
    {"ins", "Insert", true, kScanIns},
    {"del", "Delete", true, kScanDel},
    {"f11", "F11", true, kScanF11},
    {"f12", "F12", true, kScanF12},
};

std::string Bytes(const NamedKey& k) { return k.extended ? ExtendedKey(k.code) : OrdinaryKey(k.code); }

std::optional<int> SmallNumber(const std::string& digits) {
  int v = 0;
  const char* end = digits.data() + digits.size();
  auto [p, ec] = std::from_chars(digits.data(), end, v);
  // Rejects trailing characters, as in "12x", and numbers too big for an int. A minus sign is
  // accepted, so callers check the range.
  if (digits.empty() || ec != std::errc() || p != end) return std::nullopt;
  return v;
}

// F1..F10, named with the letter `f` (script) or `F` (page).
std::optional<std::string> FunctionKey(const std::string& name, char letter) {
  if (name.size() < 2 || name[0] != letter) return std::nullopt;
  const auto n = SmallNumber(name.substr(1));
  if (!n || *n < 1 || *n > 10) return std::nullopt;
  // f2 gives 59 + 2 - 1 = 60. F11 and F12 do not follow on from F10, so they are table rows.
  return ExtendedKey(static_cast<uint8_t>(kScanF1 + *n - 1));
}

}  // namespace

std::optional<std::string> KeyByName(const std::string& name) {
  for (const NamedKey& k : kNamedKeys) {
    if (name == k.script) return Bytes(k);
  }
  // A modifier alone is a known name without bytes, hence an empty string and not nullopt.
  if (name == "shift" || name == "ctrl" || name == "alt") return std::string();
  if (auto f = FunctionKey(name, 'f')) return f;
  // 0 is refused because a zero byte starts an extended key.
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
    for (const NamedKey& k : kNamedKeys) {
      if (k.extended && k.code == scan) return std::string(k.script);
    }
    return std::nullopt;
  }
  // Enter comes back as "13", not "enter"; KeyByName reads both as the same byte. The cast keeps
  // codes above 127 from printing as negative.
  if (key.size() == 1 && key[0] != 0) return std::to_string(static_cast<unsigned char>(key[0]));
  return std::nullopt;
}

std::string KeyByPageName(const std::string& name, bool shift, bool ctrl) {
  // Must come before the table, whose Tab row would match without regard to Shift.
  if (name == "Tab" && shift) return ExtendedKey(kScanShiftTab);
  for (const NamedKey& k : kNamedKeys) {
    if (k.page && name == k.page) return Bytes(k);
  }
  if (auto f = FunctionKey(name, 'F')) return *f;
  if (ctrl && name.size() == 1) return ControlLetter(name[0]);
  return {};
}

std::string ControlLetter(char letter) {
  // Setting bit 0x20 folds capitals to small letters, so 'C' and 'c' both give 3.
  const char c = static_cast<char>(letter | 0x20);
  if (c < 'a' || c > 'z') return {};
  return OrdinaryKey(static_cast<uint8_t>(c - 'a' + 1));
}

}  // namespace platform
