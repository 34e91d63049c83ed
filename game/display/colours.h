#pragma once
// The palette entries the game draws with, named after the colour the
// game's palette gives them (the palette itself is in the data list).
namespace veska {

enum Colour : int {
  kBlack = 0,          // most texts, mine bodies
  kBlue = 1,           // the name prompt of the new-record dialog
  kDesktop = 2,        // dark green: the desktop behind the window
  kRed = 3,            // flags, the mine that was hit, counter digits
  kDarkBlue = 4,       // the active title bar
  kDarkRed = 5,        // a highlighted menu item, counter digit shadows
  kOffWhite = 6,       // the close button's face, input fields
  kGrey = 7,           // the inactive title bar, radio-button rings
  kDarkGrey = 8,       // shadow edges, the cell grid
  kLightGrey = 9,      // the window body, the menu bar, cells
  kYellow = 10,        // faces
  kGoldenYellow = 11,  // a highlighted menu item's text, faces
  kAmber = 12,         // faces
  kOchre = 13,         // faces
  kBrown = 14,         // faces
  kWhite = 15,         // bevel highlights, title texts, the drag outline
};

}  // namespace veska
