/*
 * Paints the best-times table from the records: the frame, then headings, level names, times and
 * names, and the grid over them. Positions are offsets from the dialog's top left corner, and
 * index i picks the same level's label, colour, row, time and name throughout.
 */
#include "game/dialogs/best_times_dialog.h"

#include <string>

#include "game/dialogs/dialog_loop.h"
#include "game/dialogs/texts.h"
#include "game/display/colours.h"
#include "game/display/rounding.h"

namespace veska {

void BestTimesDialog::Draw(DialogLoop& ui) {
  const int L = ui.Area().x1, T = ui.Area().y1;
  ui.DrawFrame(kLightGrey, "Recordes...", 4, true);
  const struct {
    const char* text;
    int x;
  } headings[3] = {{kLevelWord, 15}, {"Tempo", 71}, {"Nome", 177}};
  // Each heading is drawn twice, the black copy one pixel right and down, so grey shows along its
  // upper left edges.
  for (const auto& h : headings) {
    ui.Text(h.text, kGrey, L + h.x, T + layout::kBestTimesHeadingY);
    ui.Text(h.text, kBlack, L + h.x + 1, T + layout::kBestTimesHeadingY + 1);
  }
  for (size_t i = 0; i < 3; ++i) {
    ui.Text(kLevelLabels[i].name, kLevelLabels[i].colour, L + layout::kBestTimesLevelX[i],
            T + layout::kBestTimesRowY[i]);
  }
  for (size_t i = 0; i < 3; ++i) {
    // A time placed in its column as if a digit were 10 pixels wide; the
    // font's are 8, so times sit a little left of the middle.
    const std::string t = std::to_string(records_.bestTime[i]);
    // Three digits are counted as 30 pixels but cover 24, so the text starts 3 pixels left of true
    // centre.
    const double width = layout::kBestTimesTimeWidth - 10.0 * static_cast<double>(t.size());
    const int x = L + layout::kBestTimesTimeX + RoundHalfEven(width / 2);
    ui.Text(t, kLevelLabels[i].colour, x, T + layout::kBestTimesRowY[i]);
  }
  for (size_t i = 0; i < 3; ++i) {
    const Name& n = records_.bestName[i];
    // The whole range of the stored name is drawn; no terminator is looked for.
    ui.Text(std::string(n.begin(), n.end()), kLevelLabels[i].colour, L + layout::kBestTimesNameX,
            T + layout::kBestTimesRowY[i]);
  }
  DrawGrid(ui);
}

void BestTimesDialog::DrawGrid(DialogLoop& ui) {
  const int L = ui.Area().x1, T = ui.Area().y1;
  const Rect grid = layout::BestTimesGrid(ui.Area());
  Screen& screen = ui.GetScreen();
  screen.DrawBox(grid.x1, grid.y1, grid.x2, grid.y2, kBlack, kSolid);
  for (int y : layout::kBestTimesRowLines) screen.DrawLine(grid.x1, T + y, grid.x2, T + y, kBlack, kSolid);
  // The lower end is one less than the box's bottom edge, while the row lines are given the box's
  // full right edge.
  for (int x : layout::kBestTimesColumnLines) screen.DrawLine(L + x, grid.y1, L + x, grid.y2 - 1, kBlack, kSolid);
}

void BestTimesDialog::DrawButton(DialogLoop& ui, bool pressed) { ui.DrawCloseButton(pressed); }

}  // namespace veska
