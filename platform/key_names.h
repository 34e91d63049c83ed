#pragma once
// The one table of the PC's named keys: the name a runner script gives a
// key (`key enter`, `key f2`, `key 65`), the name the browser gives it
// (KeyboardEvent.key), and the bytes the keyboard buffer holds for it.
// Printable keys come as text and are not named here.
#include <optional>
#include <string>

namespace platform {

// The key bytes for a script name ("" for a modifier alone), or nothing
// when the name is unknown: a decimal code 1..255, or enter, esc, tab,
// backspace, shift+tab, up, down, left, right, home, end, pgup, pgdn, ins,
// del, f1..f12, shift, ctrl, alt.
std::optional<std::string> KeyByName(const std::string& name);

// The script name KeyByName reads back as the same bytes: a named key by
// its name, an ordinary key by its decimal code. Nothing for bytes no key
// gives.
std::optional<std::string> KeyName(const std::string& key);

// A key by the browser's name for it, with Shift and Ctrl as they were
// held: Shift+Tab and Ctrl+letter have bytes of their own. "" when the key
// gives nothing.
std::string KeyByPageName(const std::string& name, bool shift, bool ctrl);

// Ctrl with a letter: the control code 1..26; "" for anything else.
std::string ControlLetter(char letter);

}  // namespace platform
