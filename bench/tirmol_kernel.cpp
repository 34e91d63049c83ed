// The limit for TIRMOL's frame rate: exactly the work of one of its frames
// (the boxes of the worm drawn in full, tail first, the rate in the corner,
// the body moved on, a new head from 100 oscillators in single precision)
// into a 360x480 byte buffer, with stores of a fixed size and nothing else:
// no machine, no event, no window. It shares no code with the program.
//
// bench-tirmol-kernel [SECONDS]      frames per second over SECONDS (5)
// bench-tirmol-kernel --dump N SEED  the screen after N frames, raw bytes
//                                    on stdout, from the random generator
//                                    seeded with the 32 bits SEED (the
//                                    program's float time of day), with
//                                    the rate 0 as in its first second
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

namespace {

constexpr int kW = 360, kH = 480, kPoints = 41;

// The 8x8 glyphs of the digits and the blank, row by row (bit 7 leftmost),
// as the VGA BIOS font has them.
constexpr uint8_t kDigits[11][8] = {{0x7C, 0xC6, 0xCE, 0xDE, 0xF6, 0xE6, 0x7C, 0x00},
                                    {0x30, 0x70, 0x30, 0x30, 0x30, 0x30, 0xFC, 0x00},
                                    {0x78, 0xCC, 0x0C, 0x38, 0x60, 0xCC, 0xFC, 0x00},
                                    {0x78, 0xCC, 0x0C, 0x38, 0x0C, 0xCC, 0x78, 0x00},
                                    {0x1C, 0x3C, 0x6C, 0xCC, 0xFE, 0x0C, 0x1E, 0x00},
                                    {0xFC, 0xC0, 0xF8, 0x0C, 0x0C, 0xCC, 0x78, 0x00},
                                    {0x38, 0x60, 0xC0, 0xF8, 0xCC, 0xCC, 0x78, 0x00},
                                    {0xFC, 0xCC, 0x0C, 0x18, 0x30, 0x30, 0x30, 0x00},
                                    {0x78, 0xCC, 0xCC, 0x78, 0xCC, 0xCC, 0x78, 0x00},
                                    {0x78, 0xCC, 0xCC, 0x7C, 0x0C, 0x18, 0x70, 0x00},
                                    {0, 0, 0, 0, 0, 0, 0, 0}};

struct Kernel {
  std::array<uint8_t, kW * kH> screen;
  std::array<float, 100> angle{}, speed{};
  std::array<int16_t, kPoints> wx{}, wy{};
  std::array<uint8_t, kPoints> colour{};
  int length = 0, growing = 1;
  // The rate field: glyph indices of its four places (10 = blank).
  std::array<uint8_t, 4> rate{0, 10, 10, 10};

  explicit Kernel(uint32_t seed) {
    std::mt19937 engine(seed);
    auto next = [&engine] {
      const uint64_t hi = engine() >> 5, lo = engine() >> 6;
      return static_cast<double>(hi * 67108864ull + lo) / 9007199254740992.0;
    };
    for (int k = 0; k < 100; ++k) {
      const auto r1 = static_cast<float>(next()), r2 = static_cast<float>(next());
      speed[k] = r1 * 8.0f - 4.0f;
      angle[k] = r2 * 360.0f;
    }
    for (int i = 0; i < kPoints; ++i) colour[i] = static_cast<uint8_t>((i & 63) + 31);
    colour[0] = 128;
    wx.fill(10);
    wy.fill(10);
    screen.fill(128);
  }

  void Frame() {
    for (int i = 0; i <= length; ++i) {
      int l = wx[i] - 10, r = wx[i] + 10;
      int t = static_cast<int>(std::nearbyint(static_cast<float>(wy[i]) - 17.790115f));
      int b = static_cast<int>(std::nearbyint(static_cast<float>(wy[i]) + 17.790115f));
      l = l < 0 ? 0 : l > kW - 1 ? kW - 1 : l;
      r = r < 0 ? 0 : r > kW - 1 ? kW - 1 : r;
      t = t < 0 ? 0 : t > kH - 1 ? kH - 1 : t;
      b = b < 0 ? 0 : b > kH - 1 ? kH - 1 : b;
      uint8_t* row = &screen[static_cast<size_t>(t * kW + l)];
      if (r - l == 20) {
        // A whole box: 21 bytes a row, a store of a fixed size.
        uint8_t line[21];
        std::memset(line, colour[i], sizeof line);
        for (int y = t; y <= b; ++y, row += kW) std::memcpy(row, line, sizeof line);
      } else {
        for (int y = t; y <= b; ++y, row += kW) std::memset(row, colour[i], static_cast<size_t>(r - l + 1));
      }
    }
    for (int k = 0; k < 4; ++k) {
      for (int g = 0; g < 8; ++g) {
        const uint8_t bits = kDigits[rate[static_cast<size_t>(k)]][g];
        uint8_t* p = &screen[static_cast<size_t>((469 + g) * kW + 8 * k)];
        for (int c = 0; c < 8; ++c) p[c] = (bits & (0x80 >> c)) ? 15 : 128;
      }
    }
    for (int i = 1; i <= length; ++i) {
      wx[i - 1] = wx[i];
      wy[i - 1] = wy[i];
    }
    float x = 180.0f, y = 240.0f;
    for (int k = 0; k < 100; ++k) {
      const float a = angle[k] * 0.0174532942f;
      x += std::sin(a) * 7.0f;
      y -= std::cos(a) * 12.45308f;
      angle[k] += speed[k];
      if (angle[k] > 360.0f) angle[k] = 0.0f;
      if (angle[k] < 0.0f) angle[k] = 360.0f;
    }
    wx[length + growing] = static_cast<int16_t>(std::nearbyint(x));
    wy[length + growing] = static_cast<int16_t>(std::nearbyint(y));
    if (length < 40 && ++length == 40) growing = 0;
  }

  void ShowRate(uint64_t perSecond) {
    // Up to four digits, left-aligned, blanks after.
    char digits[24];
    const int n = std::snprintf(digits, sizeof digits, "%llu", static_cast<unsigned long long>(perSecond % 10000));
    for (int k = 0; k < 4; ++k) rate[static_cast<size_t>(k)] = k < n ? static_cast<uint8_t>(digits[k] - '0') : 10;
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--dump") == 0) {
    Kernel kernel(static_cast<uint32_t>(std::strtoul(argv[3], nullptr, 10)));
    const long frames = std::strtol(argv[2], nullptr, 10);
    for (long f = 0; f < frames; ++f) kernel.Frame();
    return std::fwrite(kernel.screen.data(), 1, kernel.screen.size(), stdout) == kernel.screen.size() ? 0 : 1;
  }
  const double seconds = argc > 1 ? std::atof(argv[1]) : 5.0;
  Kernel kernel(1);
  const auto start = std::chrono::steady_clock::now();
  auto second = start;
  uint64_t frames = 0, thisSecond = 0;
  while (true) {
    kernel.Frame();
    ++frames;
    ++thisSecond;
    if ((frames & 255) == 0) {
      const auto now = std::chrono::steady_clock::now();
      if (now - second >= std::chrono::seconds(1)) {
        kernel.ShowRate(thisSecond);
        thisSecond = 0;
        second = now;
      }
      const double t = std::chrono::duration<double>(now - start).count();
      if (t >= seconds) {
        std::printf("%.0f\n", static_cast<double>(frames) / t);
        return kernel.screen[1000] == 255 ? 1 : 0;
      }
    }
  }
}
