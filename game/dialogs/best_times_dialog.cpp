// The best-times dialog of " Record ".
#include <string>

#include "game/dialogs/texts.h"
#include "game/display/colours.h"
#include "game/play/game.h"

namespace veska {

bool Game::BestTimesCommand() {
  BestTimesDialog();
  return false;
}

void Game::BestTimesDialog() {
  dialog = OpenDialog::BestTimes;
  OpenDialogCommon(200, 180, 480, 282, true);
  const int L = dialogLeft, T = dialogTop;
  DrawDialogFrame(9, "Recordes...", 4, true);
  const struct {
    const char* text;
    int x;
  } headings[3] = {{kLevelWord, 15}, {"Tempo", 71}, {"Nome", 177}};
  for (const auto& h : headings) {
    Text(h.text, kGrey, L + h.x, T + 29);
    Text(h.text, kBlack, L + h.x + 1, T + 30);
  }
  const int rowY[3] = {48, 66, 83}, nameX[3] = {17, 17, 9};
  for (size_t i = 0; i < 3; ++i) {
    Text(kLevelLabels[i].name, kLevelLabels[i].colour, L + nameX[i], T + rowY[i]);
  }
  for (size_t i = 0; i < 3; ++i) {
    const std::string t = std::to_string(records.bestTime[i]);
    const int x = L + 72 + RoundHalfEven((45.0 - 10.0 * static_cast<double>(t.size())) / 2);
    Text(t, kLevelLabels[i].colour, x, T + rowY[i]);
  }
  for (size_t i = 0; i < 3; ++i) {
    const Name& n = records.bestName[i];
    Text(std::string(n.begin(), n.end()), kLevelLabels[i].colour, L + 121, T + rowY[i]);
  }
  screen.DrawBox(L + 5, T + 25, L + 275, T + 96, kBlack, kSolid);
  for (int y : {42, 60, 78}) screen.DrawLine(L + 5, T + y, L + 275, T + y, kBlack, kSolid);
  for (int x : {65, 116}) screen.DrawLine(L + x, T + 25, L + x, T + 95, kBlack, kSolid);
  input.MouseShow();

  while (true) {
    input.MouseRead();
    const std::string key = input.ReadKey();
    ButtonHover(InDialogClose(input.mouseX, input.mouseY), &Game::DrawDialogClose);
    if (key == "\r" || key == "\x1b") break;
    if (input.MousePressCount(platform::kLeft) && InDialogClose(input.mouseX, input.mouseY)) {
      ButtonPress(&Game::DrawDialogClose);
    }
    if (ButtonReleaseStep(&Game::InDialogClose)) break;
    WaitNextTick();
  }
  CloseDialogCommon(true);
}

}  // namespace veska
