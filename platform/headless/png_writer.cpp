/*
 * Turns the machine's screen into packed RGB bytes and encodes such bytes as PNG. Both writers
 * share one encoder that works on any stdio stream: one hands it the target file itself, the other
 * a memory stream whose finished bytes then replace the target in one go. The encoder takes over
 * the stream and closes it on success and failure alike.
 */
#include "platform/headless/png_writer.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/colour.h"
#include "platform/replacing_file.h"

namespace platform {

std::vector<uint8_t> ScreenRgb(const Machine& machine, int& width, int& height) {
  std::vector<uint8_t> rgb;
  if (machine.Mode() == VideoMode::Graphics360x480x256) {
    const Vga256& s = machine.Screen256();
    width = Vga256::kWidth;
    height = Vga256::kHeight;
    rgb.reserve(static_cast<size_t>(width * height * 3));
    for (int i = 0; i < width * height; ++i) {
      const Rgb6& c = s.Palette(s.Pixels()[i]);
      rgb.insert(rgb.end(), {Expand6(c.r), Expand6(c.g), Expand6(c.b)});
    }
    return rgb;
  }
  const Vga16& s = machine.Screen16();
  width = Vga16::kWidth;
  height = Vga16::kHeight;
  const bool graphics = machine.Mode() == VideoMode::Graphics640x480x16;
  rgb.reserve(static_cast<size_t>(width * height * 3));
  for (int i = 0; i < width * height; ++i) {
    // Outside the graphics modes the pixels are not read: each one takes the default Rgb6, so the
    // picture keeps its full size in a single colour.
    const Rgb6 c = graphics ? s.Palette(s.Pixels()[i]) : Rgb6{};
    rgb.insert(rgb.end(), {Expand6(c.r), Expand6(c.g), Expand6(c.b)});
  }
  return rgb;
}

namespace {

// Writes the picture to `f` and closes it; false with `error` naming `path`.
bool WritePngFile(FILE* f, const std::string& path, int width, int height, const std::vector<uint8_t>& rgb,
                  std::string& error) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // libpng reports an error by jumping back to this setjmp, which then returns nonzero and runs
  // the cleanup. The null tests come first because png_jmpbuf needs a live png. Neither pointer
  // may be changed after this line, or its value would be indeterminate after a jump.
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    error = path + ": cannot write the PNG";
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    // Rows are packed without padding: at width 640, row 2 starts at byte 2 * 640 * 3 = 3840. The
    // caller must supply width * height * 3 bytes, as nothing here checks it.
    png_write_row(png, rgb.data() + static_cast<size_t>(y) * static_cast<size_t>(width) * 3);
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Buffered bytes may only be written out at the close, so a full disk can first show up here.
  if (std::fclose(f) != 0) {
    error = path + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb, std::string& error) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    error = path + ": " + std::strerror(errno);
    return false;
  }
  return WritePngFile(f, path, width, height, rgb, error);
}

bool WritePngReplacing(const std::string& folder, const std::string& name, int width, int height,
                       const std::vector<uint8_t>& rgb, std::string& error) {
  const std::string path = (folder.empty() ? std::string(".") : folder) + "/" + name;
  // The picture is made in memory, then put in the folder whole as any
  // file the programs replace is (never written through a link).
  char* data = nullptr;
  size_t size = 0;
  FILE* f = ::open_memstream(&data, &size);
  if (!f) {
    error = path + ": " + std::strerror(errno);
    return false;
  }
  // The close inside this call is what settles `data` and `size`, so they are read only
  // afterwards. The buffer outlives the stream and is freed on both outcomes.
  const bool made = WritePngFile(f, path, width, height, rgb, error);
  const std::string bytes = made ? std::string(data, size) : std::string();
  std::free(data);
  if (!made) return false;
  std::string why;
  if (!ReplaceFile(path, bytes, why)) {
    error = path + ": " + why;
    return false;
  }
  return true;
}

}  // namespace platform
