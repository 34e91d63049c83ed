#pragma once
// Typing into a dialog's field: the name of a new record, a board size.
#include <cstddef>
#include <string>

namespace veska {

class TextField {
 public:
  // What a key did to the field.
  enum class Edit {
    None,     // not an editing key: nothing changed
    Changed,  // a character added or taken off
    Refused,  // backspace on an empty field, or no room: the dialog beeps
  };

  explicit TextField(size_t maxLength) : maxLength_(maxLength) {}

  // Backspace takes the last character off; a key the field accepts
  // (`accepted`) is added while there is room.
  Edit Apply(const std::string& key, bool accepted);

  const std::string& Text() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }
  bool Full() const { return text_.size() >= maxLength_; }

 private:
  size_t maxLength_;
  std::string text_;
};

}  // namespace veska
