#pragma once
// The settings dialog of " Mudar ": a preset level or a custom board.
#include <array>

#include "game/dialogs/dialog.h"
#include "game/dialogs/text_field.h"
#include "game/storage/settings.h"
#include "game/window/window_geometry.h"

namespace veska {

class SettingsDialog : public Dialog {
 public:
  // Chooses into `settings`; a changed board size moves the window in
  // from the screen's edges (`geometry`).
  SettingsDialog(Settings& settings, WindowGeometry& geometry);

  void Draw(DialogLoop& ui) override;
  void Refresh(DialogLoop& ui) override;
  bool InButton(int x, int y) const override;
  void DrawButton(DialogLoop& ui, bool pressed) override;
  bool ClosesOn(const std::string&, DialogLoop&) override { return true; }
  void Key(const std::string& key, DialogLoop& ui) override;
  void Click(int x, int y) override;
  // A level chosen or a field clicked: the settings take the choice.
  bool Keep() override;
  // The focused field, inside its dotted frame.
  std::optional<FocusedField> Focus() const override;

  bool Changed() const { return changed_; }

 private:
  void DrawField(DialogLoop& ui, int field, bool focused);
  TextField& FieldText(int field) { return fields_[static_cast<size_t>(field - 1)]; }
  const TextField& FieldText(int field) const { return fields_[static_cast<size_t>(field - 1)]; }

  Settings& settings_;
  WindowGeometry& geometry_;
  std::array<TextField, layout::kFields> fields_{TextField(3), TextField(3), TextField(3)};
  bool changed_ = false, radioDirty_ = true;
  int activeField_ = 0, shownField_ = 0;  // 0 none, 1 rows, 2 columns, 3 mines
};

}  // namespace veska
