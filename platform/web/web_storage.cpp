/*
 * Keeps a file as hexadecimal text, two digits a byte, so that bytes of every value survive
 * storage that takes only strings. The two EM_JS functions cross into JavaScript, where the name
 * gets its "veska:" prefix and Module.veskaStorage does the work. Load and Store translate between
 * bytes and text around them.
 */
#include "platform/web/web_storage.h"

#include <emscripten.h>

// clang-format off
// The stored text's length (its bytes copied when they fit `size`), or -1
// for nothing stored.
EM_JS(int, web_storage_read, (const char* name, char* text, int size), {
  const stored = Module.veskaStorage ? Module.veskaStorage.read("veska:" + UTF8ToString(name)) : null;
  if (stored === null || stored === undefined) return -1;
  const length = lengthBytesUTF8(stored);
  if (length < size) stringToUTF8(stored, text, size);
  return length;
});

EM_JS(int, web_storage_write, (const char* name, const char* text), {
  return Module.veskaStorage && Module.veskaStorage.write("veska:" + UTF8ToString(name), UTF8ToString(text)) ? 1 : 0;
});
// clang-format on

namespace platform::web_storage {

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<std::vector<uint8_t>> Load(const std::string& name, bool& readable) {
  // Stays true when nothing is stored. An empty stored text gives an empty file, not a missing
  // one.
  readable = true;
  std::string text(256, '\0');
  int length = web_storage_read(name.c_str(), text.data(), static_cast<int>(text.size()));
  if (length < 0) return std::nullopt;
  // Too long a text was not copied, as the ending zero needs room too: 127 bytes make 254 digits
  // and fit, 128 make 256 and need a second read with 257 places.
  if (length >= static_cast<int>(text.size())) {
    text.assign(static_cast<size_t>(length) + 1, '\0');
    length = web_storage_read(name.c_str(), text.data(), static_cast<int>(text.size()));
    // The second read measures again: a text that has grown since the first was not copied.
    if (length < 0 || length >= static_cast<int>(text.size())) return std::nullopt;
  }
  text.resize(static_cast<size_t>(length));
  std::vector<uint8_t> bytes;
  if (text.size() % 2 != 0) readable = false;
  for (size_t i = 0; readable && i + 1 < text.size(); i += 2) {
    const int high = HexDigit(text[i]), low = HexDigit(text[i + 1]);
    // The byte pushed after a bad digit is dropped with the rest below.
    if (high < 0 || low < 0) readable = false;
    bytes.push_back(static_cast<uint8_t>(high * 16 + low));
  }
  if (!readable) return std::nullopt;
  return bytes;
}

bool Store(const std::string& name, const std::vector<uint8_t>& bytes) {
  static const char* kHex = "0123456789abcdef";
  std::string hex;
  for (uint8_t b : bytes) hex += {kHex[b >> 4], kHex[b & 15]};
  return web_storage_write(name.c_str(), hex.c_str()) != 0;
}

}  // namespace platform::web_storage
