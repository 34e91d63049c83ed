// The record check and the new-record dialog with the name entry.
#include <string>

#include "game/dialogs/texts.h"
#include "game/display/colours.h"
#include "game/play/game.h"

namespace veska {

void Game::CheckRecord() {
  if (board_.State() != GameState::Won || settings.level < 0 || settings.level > 2) return;
  int16_t& best = records.bestTime[static_cast<size_t>(settings.level)];
  if (best <= timer_.ElapsedSeconds()) return;
  best = static_cast<int16_t>(timer_.ElapsedSeconds());
  NewRecordDialog();
}

bool Game::InOkButton(int x, int y) const {
  const int okLeft = dialogLeft + (dialogRight - dialogLeft) / 2 - 30;
  return okLeft <= x && x <= okLeft + 60 && dialogTop + 108 <= y && y <= dialogTop + 128;
}

void Game::DrawOkButton(bool pressed) {
  const int okLeft = dialogLeft + (dialogRight - dialogLeft) / 2 - 30, T = dialogTop;
  const int light = pressed ? 8 : 15, dark = pressed ? 15 : 8;
  screen.FillBox(okLeft + 1, T + 109, okLeft + 59, T + 127, kLightGrey);
  screen.DrawLine(okLeft, T + 108, okLeft + 60, T + 108, light, kSolid);
  screen.DrawLine(okLeft, T + 108, okLeft, T + 128, light, kSolid);
  screen.DrawLine(okLeft, T + 128, okLeft + 60, T + 128, dark, kSolid);
  screen.DrawLine(okLeft + 60, T + 108, okLeft + 60, T + 128, dark, kSolid);
  Text("OK", kBlack, okLeft + (pressed ? 23 : 22), T + (pressed ? 116 : 115));
}

void Game::AcceptName() {
  // A name of blanks only would read back as no record at all: the time
  // is kept under the default name instead.
  const Name name = TrimmedName(MakeName(typedName));
  records.bestName[static_cast<size_t>(settings.level)] = IsBlank(name) ? DefaultName() : name;
}

void Game::NewRecordDialog() {
  dialog = OpenDialog::NewRecord;
  buttonArmed = false;
  buttonShownPressed = false;
  OpenDialogCommon(250, 180, 430, 320, false);
  const int L = dialogLeft, T = dialogTop, R = dialogRight;
  DrawDialogFrame(6, "Recorde Estabelecido", 11, false);
  Text(kCongratulations, kBlack, L + 7, T + 27);
  Text(std::string(kLevelWord) + ":" + kLevelLabels[static_cast<size_t>(settings.level)].name, 0, L + 7, T + 39);
  Text("Tempo:" + std::to_string(timer_.ElapsedSeconds()) + " Segundo(s)", 0, L + 7, T + 51);
  Text("Digite seu nome:", kBlue, L + 7, T + 69);
  DrawSunkenField(L + 12, T + 82, R - 13, T + 97, 15);
  DrawOkButton(false);
  auto nameText = [this] { return typedName.size() < kNameLength ? typedName + "_" : typedName; };
  Text(nameText(), kBlack, L + 15, T + 86);
  input.MouseShow();

  while (true) {
    const std::string key = input.ReadKey();
    input.MouseRead();
    ButtonHover(InOkButton(input.mouseX, input.mouseY), &Game::DrawOkButton);
    if (key == "\r") {
      if (!typedName.empty()) break;
      Beep();
    }
    const bool printable = key.size() == 1 && static_cast<unsigned char>(key[0]) >= 32;
    if (key == "\b" || printable) {
      if (key == "\b") {
        if (!typedName.empty()) {
          typedName.pop_back();
        } else {
          Beep();
        }
      } else if (typedName.size() < kNameLength) {
        typedName += key;
      } else {
        Beep();
      }
      input.MouseHide();
      screen.FillBox(L + 13, T + 83, R - 14, T + 96, kWhite);
      Text(nameText(), kBlack, L + 15, T + 86);
      input.MouseShow();
    }
    if (input.MousePressCount(platform::kLeft) && InOkButton(input.mouseX, input.mouseY)) {
      ButtonPress(&Game::DrawOkButton);
    }
    if (ButtonReleaseStep(&Game::InOkButton)) break;
    WaitNextTick();
  }
  AcceptName();
  WriteSettingsFile();
  CloseDialogCommon(false);
}

}  // namespace veska
