/*
 * Converts text between UTF-8 and code page 437 through one table, kHigh, which is searched by
 * value on the way to bytes and indexed by byte on the way back. Incoming text is decoded to code
 * points, and each is tried for an exact byte before the folding tables offer a plain ASCII form.
 * The round trip is lossy: folded letters stay plain, and control characters survive only the way
 * out to UTF-8.
 */
#include "platform/cp437.h"

#include <array>
#include <string_view>

namespace platform {

namespace {
// Unicode of the code page 437 bytes 0x80..0xFF.
constexpr std::array<char16_t, 128> kHigh = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
    0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320,
    0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};

// The base letter of each accented Latin letter of U+00C0..U+024F and
// U+1E00..U+1EFF that code page 437 lacks ('.': none, or the code page has
// the letter itself), from the letters' canonical decompositions and, for
// the few without one (Ø, Ł, Đ, ...), their usual plain forms.
constexpr std::string_view kLatinBase =
    "AAAA....E.EEIIII..OOOO..OUUU.Y.....a.................o..o....y.."
    "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIi..JjKkkLlLlLlL"
    "lLlNnNnNn...OoOoOo..RrRrRrSsSsSsSsTtTtTtUuUuUuUuUuUuWwYyYZzZzZz."
    "b......................I..l.....Oo.............Uu..............."
    ".............AaIiOoUuUuUuUuUu.AaAa..GgGgKkOoOo..j...Gg..NnAa...."
    "AaAaEeEeIiIiOoOoRrRrUuUuSsTt..Hh......AaEeOoOoOoOoYy............"
    "......Ee";
constexpr std::string_view kLatinAdditionalBase =
    "AaBbBbBbCcDdDdDdDdDdEeEeEeEeEeFfGgHhHhHhHhHhIiIiKkKkKkLlLlLlLlMm"
    "MmMmNnNnNnNnOoOoOoOoPpPpRrRrRrRrSsSsSsSsSsTtTtTtTtUuUuUuUuUuVvVv"
    "WwWwWwWwWwXxXxYyZzZzZzhtwy......AaAaAaAaAaAaAaAaAaAaAaAaEeEeEeEe"
    "EeEeEeEeIiIiOoOoOoOoOoOoOoOoOoOoOoOoUuUuUuUuUuUuUuYyYyYyYy......";

// The answer '.' means no form, which is free for that use because a real full stop is matched
// exactly before this is called. A table position is the code point less the table's start, so the
// strings must keep their order: U+00C3 is position 3, 'A'.
char FoldedLetter(char32_t c) {
  if (c >= 0xC0 && c < 0xC0 + kLatinBase.size()) return kLatinBase[c - 0xC0];
  if (c >= 0x1E00 && c < 0x1E00 + kLatinAdditionalBase.size()) return kLatinAdditionalBase[c - 0x1E00];
  switch (c) {
    case 0x2018:
    case 0x2019:
    case 0x201A:
    case 0x2032: return '\'';  // single quotes, prime
    case 0x201C:
    case 0x201D:
    case 0x201E:
    case 0x2033: return '"';
    case 0x2010:
    case 0x2011:
    case 0x2012:
    case 0x2013:
    case 0x2014:
    case 0x2212: return '-';
    default: return '.';
  }
}

}  // namespace

std::optional<uint8_t> FoldToCp437(char32_t c) {
  // The exact match has to come first: Ä has the byte 0x8E, while its entry in kLatinBase is '.'.
  if (auto b = UnicodeToCp437(c)) return b;
  const char base = FoldedLetter(c);
  if (base == '.') return std::nullopt;
  return static_cast<uint8_t>(base);
}

std::optional<uint8_t> UnicodeToCp437(char32_t c) {
  // Control characters and U+007F match nothing here, so line ends and tabs have no byte.
  if (c >= 0x20 && c < 0x7F) return static_cast<uint8_t>(c);
  if (c == 0x2302) return 0x7F;  // the house glyph
  for (size_t i = 0; i < kHigh.size(); ++i) {
    if (kHigh[i] == c) return static_cast<uint8_t>(0x80 + i);
  }
  return std::nullopt;
}

std::vector<char32_t> DecodeUtf8(std::string_view text) {
  std::vector<char32_t> out;
  size_t i = 0;
  while (i < text.size()) {
    const auto b = static_cast<unsigned char>(text[i]);
    // The count of continuation bytes comes from the lead byte's top bits; -1 marks a stray
    // continuation byte or a lead of 0xF8 and up.
    int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
    // A sequence cut short by the end of the text counts as malformed too, which keeps the reads
    // below in range.
    if (extra < 0 || i + static_cast<size_t>(extra) >= text.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for 1, 2 or 3 extra bytes. For C3
    // A9 that is 3, then 3 << 6 | 0x29 gives U+00E9.
    char32_t c = extra == 0 ? b : static_cast<char32_t>(b & (0x3F >> extra));
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      const auto n = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
      if ((n & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      c = (c << 6) | (n & 0x3F);
    }
    if (!ok) {
      out.push_back(0xFFFD);
      // Only the lead byte is skipped, so what follows is decoded afresh: C3 41 gives U+FFFD and
      // then 'A'.
      ++i;
      continue;
    }
    out.push_back(c);
    i += static_cast<size_t>(extra) + 1;
  }
  return out;
}

std::string Utf8ToCp437(std::string_view text) {
  std::string out;
  for (char32_t c : DecodeUtf8(text)) {
    // U+FFFD has no form either, so malformed bytes vanish from the result.
    if (auto b = FoldToCp437(c)) out.push_back(static_cast<char>(*b));
  }
  return out;
}

std::string Cp437ToUtf8(std::string_view bytes) {
  std::string out;
  for (const char byte : bytes) {
    const auto b = static_cast<uint8_t>(byte);
    const char32_t c = b == 0x7F ? char32_t{0x2302} : b < 0x80 ? char32_t{b} : char32_t{kHigh[b - 0x80]};
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))};
    } else {
      // Three bytes are enough, as no table entry exceeds U+FFFF; byte 0x7F, U+2302, becomes E2 8C
      // 82.
      out += {static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
              static_cast<char>(0x80 | (c & 0x3F))};
    }
  }
  return out;
}

}  // namespace platform
