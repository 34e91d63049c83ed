#pragma once
// The image buffers and BuildPictures, which fills them, the font and the
// palette from the built-in data list.
#include "game/display/data_list.h"
#include "game/display/font.h"
#include "game/display/screen.h"

namespace veska {

struct Pictures {
  ImageBuffer CellPictures;    // 2 x 15x15: covered, covered with a flag
  ImageBuffer MinePicture;     // 13x13
  ImageBuffer HitMinePicture;  // 13x13, on red
  ImageBuffer FacePictures;    // 4 x 19x19: normal, surprised, dead, won
  ImageBuffer IconPictures;    // 2 x 18x18: on dark blue, on grey
  ImageBuffer ClosePictures;   // 2 x 15x14: raised, pressed
  ImageBuffer DragBarV;        // 3 x (windowHeight + 1), white
  ImageBuffer DragBarH;        // (windowWidth - 5) x 3, white
  ImageBuffer WindowImage;     // the window while it is moved (up to 504x479)
  ImageBuffer DialogImage;     // the screen under the flood reveal's scratch drawing
};

// Draws the pictures in the screen's top-left corner while the palette is
// black, saves them, fills `font`, loads the game's palette and fills the
// screen with colour 2. Reads the whole data list.
void BuildPictures(Screen& screen, DataList& data, Font& font, Pictures& pictures);

}  // namespace veska
