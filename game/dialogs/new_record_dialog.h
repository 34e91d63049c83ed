#pragma once
// The new-record dialog: a won game beat its level's best time, and the
// player types a name for it.
#include "game/dialogs/dialog.h"
#include "game/dialogs/text_field.h"
#include "game/storage/settings.h"

namespace veska {

class NewRecordDialog : public Dialog {
 public:
  // `name` is the game's own: the name typed at the last record is offered
  // again at the next. The record goes to `records` for `level` (0..2).
  NewRecordDialog(Records& records, int level, int seconds, TextField& name)
      : Dialog({OpenDialog::NewRecord, layout::kNewRecordDialog, false, true}),
        records_(records),
        level_(level),
        seconds_(seconds),
        name_(name) {}

  void Draw(DialogLoop& ui) override;
  bool InButton(int x, int y) const override { return layout::OkButton(GetShape().area).Contains(x, y); }
  void DrawButton(DialogLoop& ui, bool pressed) override;
  // Enter closes it once a name is typed; Escape does nothing.
  bool ClosesOn(const std::string& key, DialogLoop& ui) override;
  void Key(const std::string& key, DialogLoop& ui) override;
  // The name goes with the record.
  bool Keep() override;
  std::optional<FocusedField> Focus() const override {
    return FocusedField{false, name_.Text(), static_cast<int>(kNameLength), layout::NameField(GetShape().area)};
  }

 private:
  void DrawName(DialogLoop& ui);

  Records& records_;
  int level_, seconds_;
  TextField& name_;
};

}  // namespace veska
