/*
 * Compares the machine's screen with a stored PNG and puts the result into words. The screen is
 * taken as RGB bytes and written out first, then the reference is read through libpng into the
 * same layout of three bytes per pixel, so both can be walked with one index. An empty answer
 * means equal, and only then is the written picture removed.
 */
#include "tests/support/reference_pictures.h"

#include <png.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <vector>

#include "platform/headless/png_writer.h"

namespace testing_support {

namespace {

// An 8-bit RGB PNG's pixels; false when it is missing or of another kind.
bool ReadRgbPng(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgb) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // libpng reports errors by jumping back to this setjmp, so a damaged file found by the calls
  // below ends in this branch. The null tests come first because png_jmpbuf needs a valid png.
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_read_info(png, info);
  width = static_cast<int>(png_get_image_width(png, info));
  height = static_cast<int>(png_get_image_height(png, info));
  // Whatever the file's own format, as 8-bit RGB.
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_strip_alpha(png);
  png_set_gray_to_rgb(png);
  // Makes the row size asked for next reflect the conversions set above.
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != static_cast<size_t>(width) * 3) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return false;
  }
  rgb.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 3, 0);
  std::vector<png_bytep> rows(static_cast<size_t>(height));
  // The row pointers lead straight into rgb, so png_read_image fills it without a copy. At width
  // 320, row 2 starts at byte 1920.
  for (int y = 0; y < height; ++y) rows[static_cast<size_t>(y)] = rgb.data() + static_cast<size_t>(y) * width * 3;
  png_read_image(png, rows.data());
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(f);
  return true;
}

std::string Hex(const uint8_t* p) {
  // Seven characters and the closing zero fill it exactly.
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%02X%02X%02X", p[0], p[1], p[2]);
  return buf;
}

}  // namespace

std::string CompareWithReference(const platform::Machine& machine, const std::string& name) {
  int w = 0, h = 0;
  const std::vector<uint8_t> actual = platform::ScreenRgb(machine, w, h);
  const std::filesystem::path output(VESKA_TEST_OUTPUT);
  std::filesystem::create_directories(output);
  const std::string actualPath = (output / (name + "-ACTUAL.png")).string();
  std::string error;
  platform::WritePng(actualPath, w, h, actual, error);

  const std::string referencePath = std::string(VESKA_TEST_PICTURES) + "/" + name + ".png";
  int rw = 0, rh = 0;
  std::vector<uint8_t> reference;
  std::ostringstream why;
  if (!ReadRgbPng(referencePath, rw, rh, reference)) {
    why << referencePath << " cannot be read; the picture shown is " << actualPath;
    return why.str();
  }
  // Must precede the loop, which uses the screen's width and height to index both pictures.
  if (rw != w || rh != h) {
    why << name << ": the reference is " << rw << "x" << rh << ", the screen " << w << "x" << h << " (" << actualPath
        << ")";
    return why.str();
  }
  int differing = 0;
  std::ostringstream first;
  for (int i = 0; i < w * h; ++i) {
    const uint8_t* a = &actual[static_cast<size_t>(i) * 3];
    const uint8_t* r = &reference[static_cast<size_t>(i) * 3];
    if (a[0] == r[0] && a[1] == r[1] && a[2] == r[2]) continue;
    // Counting goes on after the fifth, so the total is complete though only five are listed. With
    // width 320, i = 645 is pixel (5,2).
    if (++differing <= 5) first << " (" << i % w << "," << i / w << ") " << Hex(a) << " not " << Hex(r) << ";";
  }
  if (differing == 0) {
    std::filesystem::remove(actualPath);
    return "";
  }
  why << name << ": " << differing << " pixels differ from " << referencePath << ", first:" << first.str()
      << " the picture shown is " << actualPath;
  return why.str();
}

}  // namespace testing_support
