#pragma once
// The names of keys in scripts: `key enter`, `key f2`, `key 65`.
#include <optional>
#include <string>

namespace platform {

// The key bytes for a name ("" for a modifier alone), or nothing when the
// name is unknown: a decimal code 1..255, or enter, esc, tab, backspace,
// shift+tab, up, down, left, right, home, end, pgup, pgdn, ins, del,
// f1..f12, shift, ctrl, alt.
std::optional<std::string> KeyByName(const std::string& name);

// The name KeyByName reads back as the same bytes: a named key by its name,
// an ordinary key by its decimal code. Nothing for bytes no key gives.
std::optional<std::string> KeyName(const std::string& key);

}  // namespace platform
