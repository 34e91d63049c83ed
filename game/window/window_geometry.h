#pragma once
// Where the window is: the board's corner, which the player moves by
// dragging the title bar, and what follows from it and the board's size.
namespace veska {

class WindowGeometry {
 public:
  // The start-up place of a board of this size: centred across, and down
  // as far as centres the window with its title bar and menu.
  void Place(int columns, int rows);
  // The board's corner moves (the end of a drag); Compute follows.
  void MoveBoardTo(int left, int top);
  // A board of the new size that would reach past the screen's right or
  // bottom edge moves in from there (the next Compute makes it so).
  void KeepOnScreen(int columns, int rows);
  // The board's other corner, the window's edges and the face's place.
  void Compute(int columns, int rows);

  int BoardLeft() const { return boardLeft_; }
  int BoardTop() const { return boardTop_; }
  int BoardRight() const { return boardRight_; }
  int BoardBottom() const { return boardBottom_; }
  int WindowLeft() const { return windowLeft_; }
  int WindowTop() const { return windowTop_; }
  int WindowRight() const { return windowRight_; }
  int WindowBottom() const { return windowBottom_; }
  int WindowWidth() const { return windowWidth_; }
  int WindowHeight() const { return windowHeight_; }
  int FaceX() const { return faceX_; }
  int FaceY() const { return faceY_; }
  // Whether (x, y) is on the board.
  bool InBoard(int x, int y) const {
    return boardLeft_ <= x && x <= boardRight_ && boardTop_ <= y && y <= boardBottom_;
  }

 private:
  int boardLeft_ = 0, boardTop_ = 0, boardRight_ = 0, boardBottom_ = 0;
  int windowLeft_ = 0, windowTop_ = 0, windowRight_ = 0, windowBottom_ = 0, windowWidth_ = 0, windowHeight_ = 0;
  int faceX_ = 0, faceY_ = 0;
};

}  // namespace veska
