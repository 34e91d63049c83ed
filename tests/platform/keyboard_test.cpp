/*
 * Checks the bounded key buffer and the two lookups that turn a key's name into the byte string
 * pushed there. A key is either one byte or a zero byte followed by a code, and an empty string
 * stands for no key. The first lookup returns an optional; the second also takes the shift and
 * ctrl state and returns a plain string, so there an unknown name and a lone modifier look alike.
 */
#include "platform/keyboard.h"

#include <gtest/gtest.h>

#include "platform/headless/script_engine.h"
#include "platform/key_names.h"

using platform::KeyboardBuffer;
using platform::KeyByName;

TEST(Keyboard, KeysComeOutInOrderAndAFullBufferDropsTheNewKey) {
  KeyboardBuffer k;
  EXPECT_EQ(k.Read(), "");
  // Fifteen keys, 'a' to 'o', fill the buffer; the sixteenth push is refused and must leave them
  // untouched.
  for (int i = 0; i < 15; ++i) EXPECT_TRUE(k.Push(std::string(1, static_cast<char>('a' + i))));
  EXPECT_FALSE(k.Push("z"));
  for (int i = 0; i < 15; ++i) EXPECT_EQ(k.Read(), std::string(1, static_cast<char>('a' + i)));
  EXPECT_EQ(k.Read(), "");
}

TEST(Keyboard, KeyNames) {
  // The two-byte values pass their length because a plain literal would end at its leading zero
  // and give an empty string.
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"enter", "\r"},
      {"esc", "\x1b"},
      {"tab", "\t"},
      {"backspace", "\b"},
      {"shift+tab", std::string("\0\x0f", 2)},
      {"up", std::string("\0\x48", 2)},
      {"down", std::string("\0\x50", 2)},
      {"left", std::string("\0\x4b", 2)},
      {"right", std::string("\0\x4d", 2)},
      {"home", std::string("\0\x47", 2)},
      {"end", std::string("\0\x4f", 2)},
      {"pgup", std::string("\0\x49", 2)},
      {"pgdn", std::string("\0\x51", 2)},
      {"ins", std::string("\0\x52", 2)},
      {"del", std::string("\0\x53", 2)},
      {"f1", std::string("\0\x3b", 2)},
      {"f10", std::string("\0\x44", 2)},
      {"f11", std::string("\0\x85", 2)},
      {"f12", std::string("\0\x86", 2)},
      {"1", "\x01"},
      {"255", "\xff"},
      {"shift", ""},
      {"ctrl", ""},
      {"alt", ""},
  };
  for (const auto& c : cases) {
    auto key = KeyByName(c.name);
    ASSERT_TRUE(key.has_value()) << c.name;
    EXPECT_EQ(*key, c.bytes) << c.name;
  }
  // A number names a byte from 1 to 255, so 0 and 256 just miss. The modifiers above do have a
  // value, an empty one, unlike these.
  for (const char* bad : {"0", "256", "f13", "f0", "meta", ""}) EXPECT_FALSE(KeyByName(bad).has_value()) << bad;
}

TEST(Keyboard, ThePagesKeyNamesGiveTheSameBytes) {
  // Ctrl turns a letter of either case into its place in the alphabet, so Z gives 26 (0x1a).
  const struct {
    const char* name;
    bool shift, ctrl;
    std::string bytes;
  } cases[] = {
      {"Enter", false, false, "\r"},
      {"Escape", false, false, "\x1b"},
      {"Tab", false, false, "\t"},
      {"Tab", true, false, std::string("\0\x0f", 2)},
      {"ArrowUp", false, false, std::string("\0\x48", 2)},
      {"PageDown", true, false, std::string("\0\x51", 2)},
      {"F1", false, false, std::string("\0\x3b", 2)},
      {"F10", false, false, std::string("\0\x44", 2)},
      {"F12", false, false, std::string("\0\x86", 2)},
      {"a", false, true, "\x01"},
      {"Z", true, true, "\x1a"},
      {"a", false, false, ""},
      {"1", false, true, ""},
      {"Shift", true, false, ""},
      {"F13", false, false, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::KeyByPageName(c.name, c.shift, c.ctrl), c.bytes) << c.name << c.shift << c.ctrl;
  }
}
