#pragma once
// The built-in data list: the pictures' rows, the font and the palette as
// 2241 text items, read once from first to last through one cursor.
#include <cstddef>
#include <string_view>

namespace veska {

class DataList {
 public:
  static constexpr size_t kItemCount = 2241;

  // The next item. Reading past the end gives "0" (the list is never read
  // that far).
  std::string_view Next();
  bool UsedUp() const { return cursor_ >= kItemCount; }
  size_t Position() const { return cursor_; }

 private:
  size_t cursor_ = 0;
};

}  // namespace veska
