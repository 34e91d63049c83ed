// The settings dialog of " Mudar ": a preset level or a custom board.
#include <string>

#include "game/dialogs/texts.h"
#include "game/display/colours.h"
#include "game/play/game.h"

namespace veska {

namespace {

struct Field {
  int left, right;  // interior x, relative to the dialog's left
  int textX;        // relative x of the text
  int frameLeft, frameRight;
  int clickLeft, clickRight;  // strict bounds
};

// Fields 1 rows, 2 columns, 3 mines.
constexpr Field kFields[4] = {
    {0, 0, 0, 0, 0, 0, 0},
    {12, 52, 15, 10, 55, 12, 56},
    {72, 112, 76, 70, 115, 52, 116},
    {129, 169, 133, 127, 172, 129, 173},
};

}  // namespace

bool Game::SettingsCommand() {
  SettingsDialog();
  dragBarsReady = false;
  if (settingsChanged) {
    NewGame();
    return true;
  }
  input.MouseShow();
  return false;
}

void Game::DrawSettingsField(int field, bool focused) {
  const Field& f = kFields[field];
  const int L = dialogLeft, T = dialogTop;
  screen.FillBox(L + f.left, T + 112, L + f.right, T + 127, kOffWhite);
  Text(fieldText[static_cast<size_t>(field)] + (focused ? "_" : ""), 0, L + f.textX, T + 115);
  screen.DrawBox(L + f.frameLeft, T + 109, L + f.frameRight, T + 130, focused ? kDarkGrey : kLightGrey, kDotted);
}

void Game::ApplySettings() {
  if (PresetFor(settings.level)) {
    ApplyPreset(settings);
  } else if (settings.level == 3) {
    auto number = [this](int field) {
      const std::string& t = fieldText[static_cast<size_t>(field)];
      return static_cast<int16_t>(t.empty() ? 0 : std::stoi(t));
    };
    settings.columns = number(2);
    settings.rows = number(1);
    settings.mineCount = number(3);
  }
  ClampBoard(settings);
  geometry_.KeepOnScreen(settings.columns, settings.rows);
}

void Game::SettingsDialog() {
  dialog = OpenDialog::Settings;
  settingsChanged = false;
  radioDirty = true;
  activeField = 0;
  shownField = 0;
  fieldText[1] = std::to_string(settings.rows);
  fieldText[2] = std::to_string(settings.columns);
  fieldText[3] = std::to_string(settings.mineCount);
  OpenDialogCommon(250, 180, 430, 320, true);
  const int L = dialogLeft, T = dialogTop;
  DrawDialogFrame(9, kSettingsTitle, 4, true);
  for (int i = 0; i < 4; ++i) {
    Text(kLevelLabels[static_cast<size_t>(i)].name, kLevelLabels[static_cast<size_t>(i)].colour, L + 25,
         T + 30 + 15 * i);
  }
  Text("Linhas Colunas Minas", kBlack, L + 10, T + 97);
  for (int i = 0; i < 4; ++i) {
    screen.DrawCircle(L + 14, T + 34 + 15 * i, 4, 7);
    screen.DrawCircle(L + 14, T + 34 + 15 * i, 5, 7);
  }
  for (int f = 1; f <= 3; ++f) {
    DrawSunkenField(L + kFields[f].left, T + 112, L + kFields[f].right, T + 127, 6);
  }
  for (int f = 1; f <= 3; ++f) Text(fieldText[static_cast<size_t>(f)], 0, L + kFields[f].textX, T + 115);
  input.MouseShow();

  while (true) {
    input.MouseRead();
    const std::string key = input.ReadKey();
    if (radioDirty) {
      radioDirty = false;
      input.MouseHide();
      for (int i = 0; i < 4; ++i) screen.FloodFill(L + 14, T + 34 + 15 * i, i == settings.level ? 0 : 9, 7);
      input.MouseShow();
    }
    ButtonHover(InDialogClose(input.mouseX, input.mouseY), &Game::DrawDialogClose);
    if (key == "\r" || key == "\x1b") break;
    if (key == "\t") activeField = (activeField + 1) % 4;
    if (key == std::string("\0\x0f", 2)) activeField = (activeField + 3) % 4;
    const bool digit = key.size() == 1 && key[0] >= '0' && key[0] <= '9';
    if ((key == "\b" || digit) && activeField >= 1) {
      std::string& text = fieldText[static_cast<size_t>(activeField)];
      if (key == "\b") {
        if (!text.empty()) {
          text.pop_back();
        } else {
          Beep();
        }
      } else if (text.size() < 3) {
        text += key;
      } else {
        Beep(activeField == 3 ? 1.0 : 0.2);
      }
      input.MouseHide();
      DrawSettingsField(activeField, true);
      input.MouseShow();
    }
    if (shownField != activeField) {
      input.MouseHide();
      if (shownField >= 1) DrawSettingsField(shownField, false);
      if (activeField >= 1) DrawSettingsField(activeField, true);
      shownField = activeField;
      input.MouseShow();
    }
    if (input.MousePressCount(platform::kLeft)) {
      const int x = input.mouseX, y = input.mouseY;
      activeField = 0;
      if (T + 112 < y && y < T + 127) {
        for (int f = 1; f <= 3; ++f) {
          if (L + kFields[f].clickLeft < x && x < L + kFields[f].clickRight) {
            settings.level = 3;
            radioDirty = true;
            activeField = f;
            settingsChanged = true;
          }
        }
      }
      if (InDialogClose(x, y)) ButtonPress(&Game::DrawDialogClose);
      if (L + 9 < x && x < L + 79) {
        for (int i = 0; i < 4; ++i) {
          if (T + 29 + 15 * i < y && y < T + 39 + 15 * i) {
            settings.level = static_cast<int16_t>(i);
            radioDirty = true;
            settingsChanged = true;
          }
        }
      }
    }
    if (ButtonReleaseStep(&Game::InDialogClose)) break;
    WaitNextTick();
  }
  if (settingsChanged) {
    ApplySettings();
    WriteSettingsFile();
  }
  CloseDialogCommon(true);
}

}  // namespace veska
