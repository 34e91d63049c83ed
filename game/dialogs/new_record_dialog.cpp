/*
 * Takes the player's name for a record whose time Game::CheckRecord has already stored. Keys edit
 * the game's own name field directly, and DrawName repaints it after an edit or a refusal. The
 * record itself gets the name only in Keep, which the dialog loop calls when the dialog closes or
 * the program ends under it.
 */
#include "game/dialogs/new_record_dialog.h"

#include <string>

#include "game/dialogs/dialog_loop.h"
#include "game/dialogs/texts.h"
#include "game/display/colours.h"

namespace veska {

// The pointer needs no hiding here: the loop hides it before Draw and shows it afterwards.
// DrawName runs in the middle of a tick and has to do it itself.
void NewRecordDialog::Draw(DialogLoop& ui) {
  const Rect& d = ui.Area();
  const int x = d.x1 + layout::kRecordTextX;
  ui.DrawFrame(kOffWhite, "Recorde Estabelecido", 11, false);
  ui.Text(kCongratulations, kBlack, x, d.y1 + layout::kRecordLineY[0]);
  ui.Text(std::string(kLevelWord) + ":" + kLevelLabels[static_cast<size_t>(level_)].name, kBlack, x,
          d.y1 + layout::kRecordLineY[1]);
  ui.Text("Tempo:" + std::to_string(seconds_) + " Segundo(s)", kBlack, x, d.y1 + layout::kRecordLineY[2]);
  ui.Text("Digite seu nome:", kBlue, x, d.y1 + layout::kRecordLineY[3]);
  ui.DrawSunkenField(layout::NameField(d), kWhite);
  DrawButton(ui, false);
  const Point at = layout::NameText(d);
  ui.Text(name_.Full() ? name_.Text() : name_.Text() + "_", kBlack, at.x, at.y);
}

void NewRecordDialog::DrawName(DialogLoop& ui) {
  const Rect clear = layout::NameClear(ui.Area());
  ui.MouseHide();
  ui.GetScreen().FillBox(clear.x1, clear.y1, clear.x2, clear.y2, kWhite);
  const Point at = layout::NameText(ui.Area());
  // The cursor shows while there is room for another character.
  ui.Text(name_.Full() ? name_.Text() : name_.Text() + "_", kBlack, at.x, at.y);
  ui.MouseShow();
}

// Pressing swaps the light and dark edges. The face is filled again each time because the place of
// the text depends on `pressed`, and the old text would stay behind.
void NewRecordDialog::DrawButton(DialogLoop& ui, bool pressed) {
  const Rect ok = layout::OkButton(ui.Area());
  const int light = pressed ? kDarkGrey : kWhite, dark = pressed ? kWhite : kDarkGrey;
  Screen& screen = ui.GetScreen();
  screen.FillBox(ok.x1 + 1, ok.y1 + 1, ok.x2 - 1, ok.y2 - 1, kLightGrey);
  screen.DrawLine(ok.x1, ok.y1, ok.x2, ok.y1, light, kSolid);
  screen.DrawLine(ok.x1, ok.y1, ok.x1, ok.y2, light, kSolid);
  screen.DrawLine(ok.x1, ok.y2, ok.x2, ok.y2, dark, kSolid);
  screen.DrawLine(ok.x2, ok.y1, ok.x2, ok.y2, dark, kSolid);
  const Point text = layout::OkText(ok, pressed);
  ui.Text("OK", kBlack, text.x, text.y);
}

// After false the loop hands the same key to Key, where Enter and Escape, both below 32, are not
// printable and change nothing. The OK button does not pass through here, so Keep can also meet an
// empty name.
bool NewRecordDialog::ClosesOn(const std::string& key, DialogLoop& ui) {
  if (key != "\r") return false;
  if (!name_.Text().empty()) return true;
  ui.Beep();
  return false;
}

void NewRecordDialog::Key(const std::string& key, DialogLoop& ui) {
  // Without the cast, code page 437 characters from 128 up could be negative and fail the test:
  // 0x87 would be -121 as a signed char. Keys that arrive as two characters are ruled out by the
  // size.
  const bool printable = key.size() == 1 && static_cast<unsigned char>(key[0]) >= 32;
  const TextField::Edit edit = name_.Apply(key, printable);
  if (edit == TextField::Edit::None) return;
  if (edit == TextField::Edit::Refused) ui.Beep();
  DrawName(ui);
}

bool NewRecordDialog::Keep() {
  // A name of blanks only would read back as no record at all: the time
  // is kept under the default name instead.
  const Name name = TrimmedName(MakeName(name_.Text()));
  records_.bestName[static_cast<size_t>(level_)] = IsBlank(name) ? DefaultName() : name;
  return true;
}

}  // namespace veska
