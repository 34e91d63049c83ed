// veska-icons OUTDIR SIZE...: OUTDIR/SIZE/veska2.png and
// OUTDIR/SIZE/tirmol.png for each size, for the desktop menu.
// veska-icons --page OUTDIR SIZE...: OUTDIR/veska2-SIZE.png and
// OUTDIR/tirmol-SIZE.png, with their transparency, for the pages (the
// favicon and those of the web app manifest); the browser build has this
// form only, built for node and run while building.
// Each is the program's own 16x16 icon scaled by whole pixels; a size is a
// multiple of 16.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "demo/icon.h"
#include "game/display/icon.h"
#include "platform/machine.h"
#if VESKA_DESKTOP_ICONS
#include "platform/headless/png_writer.h"
#endif

namespace {

// A machine that only holds video memory: enough to draw the pictures.
class PictureMachine : public platform::Machine {
 public:
  PictureMachine() : Machine(0) {}

 protected:
  void Pump() override {}
  void PlayTone(int, double) override {}
  void IdleWait(bool) override {}
};

uint32_t Crc32(const std::vector<uint8_t>& bytes, size_t from) {
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = from; i < bytes.size(); ++i) {
    crc ^= bytes[i];
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

void Chunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& data) {
  Put32(png, static_cast<uint32_t>(data.size()));
  const size_t start = png.size();
  png.insert(png.end(), type, type + 4);
  png.insert(png.end(), data.begin(), data.end());
  Put32(png, Crc32(png, start));
}

// An RGBA PNG whose image data is zlib's stored (uncompressed) blocks.
std::vector<uint8_t> Png(const std::vector<uint32_t>& argb, int size) {
  const std::vector<uint32_t> scaled = veska::ScaledIcon(argb, size);
  std::vector<uint8_t> raw;
  for (int y = 0; y < size; ++y) {
    raw.push_back(0);  // no filter
    for (int x = 0; x < size; ++x) {
      const uint32_t c = scaled[static_cast<size_t>(y * size + x)];
      raw.insert(raw.end(), {static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c),
                             static_cast<uint8_t>(c >> 24)});
    }
  }
  std::vector<uint8_t> z = {0x78, 0x01};
  size_t at = 0;
  do {
    const size_t n = std::min<size_t>(65535, raw.size() - at);
    z.push_back(at + n == raw.size() ? 1 : 0);
    z.insert(z.end(), {static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(~n),
                       static_cast<uint8_t>(~n >> 8)});
    z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(at), raw.begin() + static_cast<std::ptrdiff_t>(at + n));
    at += n;
  } while (at < raw.size());
  uint32_t a = 1, b = 0;
  for (uint8_t v : raw) {
    a = (a + v) % 65521;
    b = (b + a) % 65521;
  }
  Put32(z, (b << 16) | a);
  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> header;
  Put32(header, static_cast<uint32_t>(size));
  Put32(header, static_cast<uint32_t>(size));
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA
  Chunk(png, "IHDR", header);
  Chunk(png, "IDAT", z);
  Chunk(png, "IEND", {});
  return png;
}

bool WritePageIcon(const std::string& path, const std::vector<uint32_t>& argb, int size) {
  const std::vector<uint8_t> bytes = Png(argb, size);
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (out.flush()) return true;
  std::cerr << "veska-icons: cannot write " << path << '\n';
  return false;
}

#if VESKA_DESKTOP_ICONS
bool WriteDesktopIcon(const std::string& path, const std::vector<uint32_t>& argb, int size) {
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
#endif

// Where the icon of `name` at `size` goes under `dir`, made ready.
std::string IconPath(bool page, const std::string& dir, const std::string& name, const std::string& size) {
  if (page) return dir + "/" + name + "-" + size + ".png";
  std::filesystem::create_directories(dir + "/" + size);
  return dir + "/" + size + "/" + name + ".png";
}

}  // namespace

int main(int argc, char** argv) {
  const bool page = argc > 1 && std::string(argv[1]) == "--page";
  const int first = page ? 2 : 1;
  if (argc < first + 2) {
    std::cerr << "usage: veska-icons [--page] OUTDIR SIZE...\n";
    return 2;
  }
#if !VESKA_DESKTOP_ICONS
  if (!page) {
    std::cerr << "veska-icons: this build draws the pages' icons only (--page)\n";
    return 2;
  }
#endif
  // The game's pictures are drawn as at its start-up.
  PictureMachine machine;
  const std::array<std::pair<const char*, std::vector<uint32_t>>, 2> icons = {
      {{"veska2", veska::GameIconArgb(machine)}, {"tirmol", tirmol::WormIconArgb()}}};
  const std::string dir = argv[first];
  for (int i = first + 1; i < argc; ++i) {
    const int size = std::atoi(argv[i]);
    if (size < 16 || size % 16 != 0) {
      std::cerr << "veska-icons: a size must be a multiple of 16: " << argv[i] << '\n';
      return 2;
    }
    for (const auto& [name, argb] : icons) {
      const std::string path = IconPath(page, dir, name, argv[i]);
#if VESKA_DESKTOP_ICONS
      if (!page ? !WriteDesktopIcon(path, argb, size) : !WritePageIcon(path, argb, size)) return 1;
#else
      if (!WritePageIcon(path, argb, size)) return 1;
#endif
    }
  }
  return 0;
}
