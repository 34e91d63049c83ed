// Code page 437: text typed in UTF-8 mapped to the code page, what it
// lacks folded or dropped, and its bytes shown as text again.
#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <string>

TEST(Cp437, TextIsMappedAndCharactersWithoutAFormAreDropped) {
  EXPECT_EQ(platform::Utf8ToCp437("Anônimo"), "An\x93nimo");
  EXPECT_EQ(platform::Utf8ToCp437("é ç ô á ö í"), "\x82 \x87 \x93 \xa0 \x94 \xa1");
  EXPECT_EQ(platform::Utf8ToCp437("ÇüÉÑß°²■\u00a0"), "\x80\x81\x90\xa5\xe1\xf8\xfd\xfe\xff");
  EXPECT_EQ(platform::Utf8ToCp437("a€b漢c😀"), "abc") << "no code page 437 form";
  EXPECT_EQ(platform::Utf8ToCp437("x\xc3"), "x") << "a cut-off sequence";
  EXPECT_EQ(platform::Utf8ToCp437("\x7f"), "") << "control characters are not text";
}

TEST(Cp437, EveryHighByteRoundTrips) {
  // The Unicode forms of 0x80..0xFF map back to their bytes.
  for (char32_t c = 0x20; c < 0x30000; ++c) {
    if (auto b = platform::UnicodeToCp437(c); b && *b >= 0x80) {
      EXPECT_EQ(platform::UnicodeToCp437(c), b);
    }
  }
  int mapped = 0;
  for (char32_t c = 0; c < 0x30000; ++c) mapped += platform::UnicodeToCp437(c).has_value() ? 1 : 0;
  EXPECT_EQ(mapped, 95 + 1 + 128);
  // And every printable byte shown as text reads back as itself.
  std::string all;
  for (int b = 0x20; b < 0x100; ++b) all += static_cast<char>(b);
  EXPECT_EQ(platform::Utf8ToCp437(platform::Cp437ToUtf8(all)), all);
  EXPECT_EQ(platform::Cp437ToUtf8("Jos\x82 An\x93nimo \xb0"), "José Anônimo ░");
}

TEST(Cp437, LettersTheCodePageLacksAreFoldedToTheirPlainLetter) {
  const struct {
    const char* utf8;
    const char* cp437;
  } cases[] = {
      {"José Conceição", "Jos\x82 Concei\x87\x61o"},  // é and ç kept, ã folded
      {"João", "Joao"},
      {"ÃÕãõ", "AOao"},
      {"Łódź", "L\xa2\x64z"},  // ó kept
      {"Őrség Øre", "Ors\x82g Ore"},
      {"Nguyễn", "Nguyen"},
      {"“quoted” – ‘x’", "\"quoted\" - 'x'"},
      {"a€b漢c😀", "abc"},  // nothing sensible: dropped
  };
  for (const auto& c : cases) EXPECT_EQ(platform::Utf8ToCp437(c.utf8), c.cp437) << c.utf8;
  // What the code page has is never folded.
  for (char32_t c = 0x20; c < 0x2000; ++c) {
    if (auto exact = platform::UnicodeToCp437(c)) {
      EXPECT_EQ(platform::FoldToCp437(c), exact);
    }
  }
}
