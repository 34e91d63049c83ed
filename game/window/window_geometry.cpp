/*
 * Treats the board's top-left corner as the one stored position and derives the rest from it.
 * Place, MoveBoardTo and KeepOnScreen change only that corner, so Compute must run before other
 * edges or the face are read.
 */
#include "game/window/window_geometry.h"

#include "game/display/rounding.h"
#include "game/window/layout.h"

namespace veska {

void WindowGeometry::Place(int columns, int rows) {
  boardLeft_ = (640 - layout::kCell * columns) / 2;
  // The quotient always ends in .5, so the rounding rule picks the pixel: 9 rows give 204.5.
  boardTop_ = RoundHalfEven((480.0 - layout::kCell * rows + 73) / 2);
}

void WindowGeometry::MoveBoardTo(int left, int top) {
  boardLeft_ = left;
  boardTop_ = top;
}

void WindowGeometry::KeepOnScreen(int columns, int rows) {
  if (boardLeft_ + layout::kCell * columns + layout::kFrameRight > layout::kScreenRight) {
    // With 30 columns the corner stops at 149.
    boardLeft_ = layout::kScreenRight - layout::kFrameRight - layout::kCell * columns;
  }
  if (boardTop_ + layout::kCell * rows + layout::kFrameBottom > layout::kScreenBottom) {
    boardTop_ = layout::kScreenBottom - layout::kFrameBottom - layout::kCell * rows;
  }
}

void WindowGeometry::Compute(int columns, int rows) {
  boardRight_ = boardLeft_ + layout::kCell * columns;
  boardBottom_ = boardTop_ + layout::kCell * rows;
  windowTop_ = boardTop_ - layout::kFrameTop;
  windowBottom_ = boardBottom_ + layout::kFrameBottom;
  // Edges are inclusive, so height and width are one less than the pixels covered.
  windowHeight_ = windowBottom_ - windowTop_;
  windowLeft_ = boardLeft_ - layout::kFrameLeft;
  windowRight_ = boardRight_ + layout::kFrameRight;
  windowWidth_ = windowRight_ - windowLeft_;
  const Point face = layout::Face(boardLeft_, boardTop_, boardRight_);
  faceX_ = face.x;
  faceY_ = face.y;
}

}  // namespace veska
