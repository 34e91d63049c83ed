// The dialogs' text field: what each key does to the text typed.
#include "game/dialogs/text_field.h"

#include <gtest/gtest.h>

#include <string>

// Each case gives a fresh field its starting text, applies one key, then checks both the reported
// edit and the text left.
TEST(TextField, WhatEachKeyDoes) {
  const struct {
    const char* before;
    std::string key;
    // Backspace edits even when this is false, while "x" then leaves "12" alone.
    bool accepted;
    veska::TextField::Edit edit;
    const char* after;
  } cases[] = {
      {"12", "3", true, veska::TextField::Edit::Changed, "123"},
      {"123", "4", true, veska::TextField::Edit::Refused, "123"},
      {"12", "x", false, veska::TextField::Edit::None, "12"},
      {"12", "\b", false, veska::TextField::Edit::Changed, "1"},
      {"", "\b", false, veska::TextField::Edit::Refused, ""},
      {"", "", false, veska::TextField::Edit::None, ""},
  };
  for (const auto& c : cases) {
    // Room for three characters: "3" fits after "12", but "4" after "123" is refused.
    veska::TextField field(3);
    field.SetText(c.before);
    EXPECT_EQ(field.Apply(c.key, c.accepted), c.edit) << c.before << " + " << c.key;
    EXPECT_EQ(field.Text(), c.after) << c.before << " + " << c.key;
  }
}
