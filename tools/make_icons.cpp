// veska-icons OUTDIR SIZE...: writes OUTDIR/SIZE/veska2.png and
// OUTDIR/SIZE/tirmol.png for each size, a multiple of 16: the programs' own
// 16x16 icons scaled by whole pixels, for the desktop menu.
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "demo/icon.h"
#include "game/display/icon.h"
#include "platform/headless/headless_machine.h"
#include "platform/headless/png_writer.h"

namespace {

bool Write(const std::string& path, const std::vector<uint32_t>& argb, int size) {
  std::vector<uint8_t> rgb;
  rgb.reserve(static_cast<size_t>(size * size * 3));
  for (uint32_t c : veska::ScaledIcon(argb, size)) {
    rgb.insert(rgb.end(), {static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c)});
  }
  std::string error;
  if (platform::WritePng(path, size, size, rgb, error)) return true;
  std::cerr << "veska-icons: " << error << '\n';
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: veska-icons OUTDIR SIZE...\n";
    return 2;
  }
  // The game's pictures are drawn as at its start-up, on the test machine.
  platform::HeadlessMachine machine;
  const auto veska2 = veska::GameIconArgb(machine);
  const auto tirmol = tirmol::WormIconArgb();
  for (int i = 2; i < argc; ++i) {
    const int size = std::atoi(argv[i]);
    if (size < 16 || size % 16 != 0) {
      std::cerr << "veska-icons: a size must be a multiple of 16: " << argv[i] << '\n';
      return 2;
    }
    const std::string dir = std::string(argv[1]) + "/" + argv[i];
    std::filesystem::create_directories(dir);
    if (!Write(dir + "/veska2.png", veska2, size) || !Write(dir + "/tirmol.png", tirmol, size)) return 1;
  }
  return 0;
}
