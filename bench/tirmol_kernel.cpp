// The limit for TIRMOL's frame rate: the same per-frame arithmetic (100
// oscillators in single precision), the same 41 box fills and the rate text
// into a 360x480 byte buffer, in a tight loop with no machine at all.
// Prints the frames per second over the given seconds (default 5).
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "platform/svga/rom_font.h"

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 5.0;
  static std::array<uint8_t, 360 * 480> screen{};
  std::array<float, 100> angle{}, speed{};
  std::mt19937 rng(1);
  std::uniform_real_distribution<float> u(0.0f, 1.0f);
  for (int k = 0; k < 100; ++k) {
    speed[k] = u(rng) * 8 - 4;
    angle[k] = u(rng) * 360;
  }
  std::array<int16_t, 41> wx{}, wy{};
  wx.fill(10);
  wy.fill(10);
  const auto& font = platform::RomFont8x8();
  const auto start = std::chrono::steady_clock::now();
  uint64_t frames = 0;
  while (true) {
    for (int i = 0; i <= 40; ++i) {
      const int l = std::max(wx[i] - 10, 0), r = std::min(wx[i] + 10, 359);
      const int t = std::max(static_cast<int>(std::nearbyint(wy[i] - 17.790115f)), 0);
      const int b = std::min(static_cast<int>(std::nearbyint(wy[i] + 17.790115f)), 479);
      for (int y = t; y <= b; ++y) std::memset(&screen[static_cast<size_t>(y * 360 + l)], i + 31, static_cast<size_t>(std::max(r - l + 1, 0)));
    }
    const std::string rate = std::to_string(frames % 100000);
    for (size_t k = 0; k < 4 && k < rate.size(); ++k) {
      for (int row = 0; row < 8; ++row) {
        for (int c = 0; c < 8; ++c) {
          screen[static_cast<size_t>((469 + row) * 360 + 8 * k + c)] =
              (font[static_cast<unsigned char>(rate[k])][row] & (0x80 >> c)) ? 15 : 128;
        }
      }
    }
    for (int i = 1; i <= 40; ++i) {
      wx[i - 1] = wx[i];
      wy[i - 1] = wy[i];
    }
    float x = 180, y = 240;
    for (int k = 0; k < 100; ++k) {
      const float a = angle[k] * 0.0174532942f;
      x += std::sin(a) * 7.0f;
      y -= std::cos(a) * 12.45308f;
      angle[k] += speed[k];
      if (angle[k] > 360.0f) angle[k] = 0.0f;
      if (angle[k] < 0.0f) angle[k] = 360.0f;
    }
    wx[40] = static_cast<int16_t>(std::nearbyint(x));
    wy[40] = static_cast<int16_t>(std::nearbyint(y));
    ++frames;
    if ((frames & 255) == 0) {
      const double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      if (t >= seconds) {
        std::printf("%.0f\n", static_cast<double>(frames) / t);
        return screen[1000] == 255 ? 1 : 0;
      }
    }
  }
}
