/*
 * A dialog over the stored records, which it only reads. The shape handed to the base class holds
 * the area that InButton later uses to find the close button.
 */
#pragma once
// The best-times dialog of " Record ": each level's best time and name.
#include "game/dialogs/dialog.h"
#include "game/storage/settings.h"

namespace veska {

class BestTimesDialog : public Dialog {
 public:
  // Only a reference is kept, so the records must outlive the dialog.
  explicit BestTimesDialog(const Records& records)
      : Dialog({OpenDialog::BestTimes, layout::kBestTimesDialog, true, false}), records_(records) {}

  void Draw(DialogLoop& ui) override;
  bool InButton(int x, int y) const override { return layout::DialogCloseHit(GetShape().area).Contains(x, y); }
  void DrawButton(DialogLoop& ui, bool pressed) override;
  // Closes whatever the string says.
  bool ClosesOn(const std::string&, DialogLoop&) override { return true; }

 private:
  void DrawGrid(DialogLoop& ui);
  const Records& records_;
};

}  // namespace veska
