/*
 * Lets the player pick a level or type the numbers of a custom board. A click writes the level
 * into the game's settings at once, but the numbers stay text until Keep converts and clamps them.
 * Click draws nothing: it sets radioDirty_ and activeField_, and the next tick's Refresh and Key
 * bring the screen up to date. Keep acts only once a click has set changed_, which
 * Game::SettingsCommand also reads afterwards to start a new game.
 */
#include "game/dialogs/settings_dialog.h"

#include <string>

#include "game/dialogs/dialog_loop.h"
#include "game/dialogs/texts.h"
#include "game/display/colours.h"

namespace veska {

// The fields are numbered from 1 because 0 stands for no focus; FieldText takes the 1 off again.
// They start with the current board, whatever the level.
SettingsDialog::SettingsDialog(Settings& settings, WindowGeometry& geometry)
    : Dialog({OpenDialog::Settings, layout::kSettingsDialog, true, false}), settings_(settings), geometry_(geometry) {
  FieldText(1).SetText(std::to_string(settings.rows));
  FieldText(2).SetText(std::to_string(settings.columns));
  FieldText(3).SetText(std::to_string(settings.mineCount));
}

void SettingsDialog::Draw(DialogLoop& ui) {
  const Rect& d = ui.Area();
  ui.DrawFrame(kLightGrey, kSettingsTitle, 4, true);
  for (int i = 0; i < layout::kLevels; ++i) {
    const Point at = layout::LevelLabel(d, i);
    ui.Text(kLevelLabels[static_cast<size_t>(i)].name, kLevelLabels[static_cast<size_t>(i)].colour, at.x, at.y);
  }
  const Point headings = layout::FieldHeadings(d);
  ui.Text("Linhas Colunas Minas", kBlack, headings.x, headings.y);
  for (int i = 0; i < layout::kLevels; ++i) {
    const Point c = layout::RadioCentre(d, i);
    ui.GetScreen().DrawCircle(c.x, c.y, layout::kRadioInner, kGrey);
    ui.GetScreen().DrawCircle(c.x, c.y, layout::kRadioOuter, kGrey);
  }
  for (int f = 1; f <= layout::kFields; ++f) {
    const layout::SettingsField& field = layout::kSettingsFields[f];
    ui.DrawSunkenField({d.x1 + field.left, d.y1 + layout::kFieldTop, d.x1 + field.right, d.y1 + layout::kFieldBottom},
                       kOffWhite);
  }
  for (int f = 1; f <= layout::kFields; ++f) {
    ui.Text(FieldText(f).Text(), kBlack, d.x1 + layout::kSettingsFields[f].textX, d.y1 + layout::kFieldTextY);
  }
}

// radioDirty_ starts true, so the first tick after Draw fills the marks; Draw itself makes only
// the rings.
void SettingsDialog::Refresh(DialogLoop& ui) {
  if (!radioDirty_) return;
  radioDirty_ = false;
  ui.MouseHide();
  // The chosen level's ring is filled black, the others light grey.
  for (int i = 0; i < layout::kLevels; ++i) {
    const Point c = layout::RadioCentre(ui.Area(), i);
    // The fill spreads until it meets grey, so the rings from Draw must already be there to hold
    // it in.
    ui.GetScreen().FloodFill(c.x, c.y, i == settings_.level ? kBlack : kLightGrey, kGrey);
  }
  ui.MouseShow();
}

bool SettingsDialog::InButton(int x, int y) const { return layout::DialogCloseHit(GetShape().area).Contains(x, y); }

void SettingsDialog::DrawButton(DialogLoop& ui, bool pressed) { ui.DrawCloseButton(pressed); }

// The box wipes the old text and cursor before the new text is written. Without focus the dotted
// frame is drawn in light grey, the colour of the dialog's body, which makes it vanish.
void SettingsDialog::DrawField(DialogLoop& ui, int field, bool focused) {
  const layout::SettingsField& f = layout::kSettingsFields[field];
  const Rect& d = ui.Area();
  ui.GetScreen().FillBox(d.x1 + f.left, d.y1 + layout::kFieldTop, d.x1 + f.right, d.y1 + layout::kFieldBottom,
                         kOffWhite);
  ui.Text(FieldText(field).Text() + (focused ? "_" : ""), kBlack, d.x1 + f.textX, d.y1 + layout::kFieldTextY);
  ui.GetScreen().DrawBox(d.x1 + f.frameLeft, d.y1 + layout::kFieldFrameTop, d.x1 + f.frameRight,
                         d.y1 + layout::kFieldFrameBottom, focused ? kDarkGrey : kLightGrey, kDotted);
}

void SettingsDialog::Key(const std::string& key, DialogLoop& ui) {
  // Tab and Shift+Tab move the focus round the three fields and none.
  if (key == "\t") activeField_ = (activeField_ + 1) % 4;
  // The length is given because the key begins with a zero character, at which a plain literal
  // would end. Adding 3 modulo 4 steps back without going negative: 0 goes to 3, and 1 to 0.
  if (key == std::string("\0\x0f", 2)) activeField_ = (activeField_ + 3) % 4;
  const bool digit = key.size() == 1 && key[0] >= '0' && key[0] <= '9';
  // Digits and backspace are dropped while no field has the focus.
  if ((key == "\b" || digit) && activeField_ >= 1) {
    // A fourth digit refused in the mines field beeps five times as long
    // as any other refusal.
    if (FieldText(activeField_).Apply(key, digit) == TextField::Edit::Refused) {
      ui.Beep(key != "\b" && activeField_ == 3 ? 1.0 : 0.2);
    }
    ui.MouseHide();
    DrawField(ui, activeField_, true);
    ui.MouseShow();
  }
  // shownField_ is the field last drawn with the focus. The loop calls Key before Click, so a
  // focus moved by a click is drawn here one tick later, even when that tick has no key.
  if (shownField_ != activeField_) {
    ui.MouseHide();
    if (shownField_ >= 1) DrawField(ui, shownField_, false);
    if (activeField_ >= 1) DrawField(ui, activeField_, true);
    shownField_ = activeField_;
    ui.MouseShow();
  }
}

// Uses the shape's area, as no DialogLoop is passed in to ask for it.
void SettingsDialog::Click(int x, int y) {
  const Rect& d = GetShape().area;
  // A press anywhere takes the focus off the fields; a press in a field
  // focuses it and chooses the custom level, one on a level chooses it.
  activeField_ = 0;
  for (int f = 1; f <= layout::kFields; ++f) {
    const layout::SettingsField& field = layout::kSettingsFields[f];
    const Rect hit{d.x1 + field.hitLeft, d.y1 + layout::kFieldHitTop, d.x1 + field.hitRight,
                   d.y1 + layout::kFieldHitBottom};
    if (!hit.Contains(x, y)) continue;
    settings_.level = 3;
    radioDirty_ = true;
    activeField_ = f;
    changed_ = true;
  }
  for (int i = 0; i < layout::kLevels; ++i) {
    if (!layout::LevelHit(d, i).Contains(x, y)) continue;
    settings_.level = static_cast<int16_t>(i);
    radioDirty_ = true;
    changed_ = true;
  }
}

std::optional<FocusedField> SettingsDialog::Focus() const {
  if (activeField_ < 1) return std::nullopt;
  const layout::SettingsField& f = layout::kSettingsFields[activeField_];
  const Rect& d = GetShape().area;
  // The limit of 3 has to match the length given to the TextFields in the header.
  return FocusedField{
      true,
      FieldText(activeField_).Text(),
      3,
      {d.x1 + f.frameLeft, d.y1 + layout::kFieldFrameTop, d.x1 + f.frameRight, d.y1 + layout::kFieldFrameBottom}};
}

// May run more than once, as the loop can keep the choice while the dialog stays open. The numbers
// are read from the text each time, so a second call gives the same board.
bool SettingsDialog::Keep() {
  if (!changed_) return false;
  if (PresetFor(settings_.level)) {
    ApplyPreset(settings_);
  } else if (settings_.level == 3) {
    auto number = [this](int field) {
      const std::string& t = FieldText(field).Text();
      // An emptied field counts as 0, since std::stoi throws on an empty string. Three digits make
      // at most 999, which fits int16_t.
      return static_cast<int16_t>(t.empty() ? 0 : std::stoi(t));
    };
    settings_.columns = number(2);
    settings_.rows = number(1);
    settings_.mineCount = number(3);
  }
  // Clamped first, so that the window is placed for the board size that will really be used.
  ClampBoard(settings_);
  geometry_.KeepOnScreen(settings_.columns, settings_.rows);
  return true;
}

}  // namespace veska
