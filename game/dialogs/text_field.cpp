/*
 * Applies one key to the text; backspace works whatever `accepted` says, and is refused when
 * nothing is left.
 */
#include "game/dialogs/text_field.h"

namespace veska {

TextField::Edit TextField::Apply(const std::string& key, bool accepted) {
  if (key == "\b") {
    if (text_.empty()) return Edit::Refused;
    text_.pop_back();
    return Edit::Changed;
  }
  if (!accepted) return Edit::None;
  if (Full()) return Edit::Refused;
  text_ += key;
  return Edit::Changed;
}

}  // namespace veska
