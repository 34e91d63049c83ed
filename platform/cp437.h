#pragma once
// Text from the operating system (UTF-8) to code page 437 bytes, and back.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The code page 437 byte for a printable Unicode character (32 and up),
// or nothing when the code page has no such character.
std::optional<uint8_t> UnicodeToCp437(char32_t c);

// The same, or else, for a letter with an accent the code page lacks, its
// plain letter (ã to a, Õ to O, ł to l), and for typographic quotes and
// dashes their plain forms. Nothing for what has no sensible form.
std::optional<uint8_t> FoldToCp437(char32_t c);

// Decodes UTF-8 into code points; a malformed byte becomes U+FFFD.
std::vector<char32_t> DecodeUtf8(std::string_view text);

// The code page 437 bytes of a UTF-8 text, folded as FoldToCp437 does;
// characters with no form at all are dropped.
std::string Utf8ToCp437(std::string_view text);

// The UTF-8 text of code page 437 bytes, as the screen shows them (the
// bytes below 32 stay as they are).
std::string Cp437ToUtf8(std::string_view bytes);

}  // namespace platform
