/*
 * Turns the title-bar icon picture into 32-bit pixels. GameIconArgb repeats the start-up drawing
 * on a machine and hands the saved picture to IconArgb, which crops and colours it; ScaledIcon
 * enlarges such a result.
 */
#include "game/display/icon.h"

#include "game/display/data_list.h"
#include "game/display/font.h"
#include "game/display/pictures.h"
#include "platform/colour.h"

namespace veska {

std::vector<uint32_t> IconArgb(const Image& icon, const platform::Vga16& screen) {
  std::vector<uint32_t> argb;
  argb.reserve(kIconSize * kIconSize);
  // The picture is 18x18; its outer ring is the title bar's colour.
  const int inset = (icon.width - kIconSize) / 2;
  for (int y = 0; y < kIconSize; ++y) {
    for (int x = 0; x < kIconSize; ++x) {
      const int sx = x + inset, sy = y + inset;
      const bool inside = sx >= 0 && sy >= 0 && sx < icon.width && sy < icon.height;
      const uint8_t index = inside ? icon.pixels[static_cast<size_t>(sy * icon.width + sx)] : 0;
      argb.push_back(platform::Argb(screen.Palette(index)));
    }
  }
  return argb;
}

std::vector<uint32_t> GameIconArgb(platform::Machine& machine) {
  Screen screen(machine);
  DataList data;
  Font font{};
  Pictures pictures;
  // Graphics mode comes first because BuildPictures draws on the screen and reads the pixels back.
  // It ends by loading the game's palette, which IconArgb then needs.
  screen.EnterGraphicsMode();
  BuildPictures(screen, data, font, pictures);
  return IconArgb(pictures.IconPictures[0], machine.Screen16());
}

std::vector<uint32_t> ScaledIcon(const std::vector<uint32_t>& argb, int size) {
  // For size 48 scale is 3, so x = 47 reads source column 15. A size under 16 would make this
  // divisor 0.
  const int scale = size / kIconSize;
  std::vector<uint32_t> out;
  out.reserve(static_cast<size_t>(size * size));
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) out.push_back(argb[static_cast<size_t>((y / scale) * kIconSize + x / scale)]);
  }
  return out;
}

}  // namespace veska
