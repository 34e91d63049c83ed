// The 16-colour memory's account of the rows written since a backend last
// showed them: what a backend that repaints only changed rows relies on.
#include "platform/vga16.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace platform {
namespace {

// Both rows are inclusive; top kHeight with bottom -1 is the empty range.
struct RowsCase {
  std::string what;
  std::function<void(Vga16&)> write;
  int top, bottom;
};

// One range is kept, not a list of rows: writes to 300, 12 and 40 give 12 to 300, the untouched
// rows between them included.
TEST(Vga16, TellsWhichRowsWereWrittenSinceTheLastLook) {
  const std::vector<RowsCase> cases = {
      {"nothing", [](Vga16&) {}, Vga16::kHeight, -1},
      {"a pixel", [](Vga16& s) { s.Set(639, 7, 3); }, 7, 7},
      {"a row and a pixel below it",
       [](Vga16& s) {
         s.FillRow(100, 0, 639, 1);
         s.Set(0, 479, 1);
       },
       100, 479},
      {"rows out of order",
       [](Vga16& s) {
         s.Set(5, 300, 2);
         s.FillRow(12, 3, 4, 2);
         s.Set(1, 40, 2);
       },
       12, 300},
      {"a palette entry, seen in every row",
       [](Vga16& s) {
         s.SetPalette(4, {1, 2, 3});
       },
       0, Vga16::kHeight - 1},
      {"the whole memory cleared",
       [](Vga16& s) {
         s.Set(1, 1, 1);
         s.Clear();
       },
       0, Vga16::kHeight - 1},
  };
  for (const RowsCase& c : cases) {
    Vga16 screen;
    // A new memory counts as wholly written. This has to be taken away first, or each case would
    // report 0 to kHeight - 1 whatever it wrote.
    const Vga16::Rows first = screen.TakeWrittenRows();
    EXPECT_EQ(first.top, 0) << "a new memory has not been shown";
    EXPECT_EQ(first.bottom, Vga16::kHeight - 1);
    c.write(screen);
    const Vga16::Rows rows = screen.TakeWrittenRows();
    EXPECT_EQ(rows.top, c.top) << c.what;
    EXPECT_EQ(rows.bottom, c.bottom) << c.what;
    // Taking also empties the range. Only top > bottom is checked here, not the exact values that
    // stand for empty.
    const Vga16::Rows again = screen.TakeWrittenRows();
    EXPECT_GT(again.top, again.bottom) << c.what << ": taken once, then nothing is left";
  }
}

}  // namespace
}  // namespace platform
