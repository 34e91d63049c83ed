// The floor for VESKA2's start-up: the least an SDL2 program does to show a
// 640x480 picture at twice its size, with the same hints, straight into the
// window surface, once. Writes the moments of its steps ("mark NAME
// MICROS", the steady clock, named as VESKA2's) and "first-present MICROS"
// to the file VESKA_BENCH_LOG names, then waits to be ended.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

long long SteadyMicros() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

int main() {
  const long long entered = SteadyMicros();
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return 1;
  const long long initialised = SteadyMicros();
  SDL_Window* window =
      SDL_CreateWindow("sdl-floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 960, SDL_WINDOW_RESIZABLE);
  if (!window) return 1;
  const long long windowAt = SteadyMicros();
  SDL_ShowCursor(SDL_DISABLE);
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (!surface) return 1;
  // The desktop colour of the game, doubled in both directions: each
  // picture pixel written twice into a row, and each such row copied to the
  // one below it.
  std::vector<uint32_t> picture(640 * 480, 0xFF008200u);
  const int w = std::min(surface->w, 1280) / 2, h = std::min(surface->h, 960) / 2;
  SDL_LockSurface(surface);
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + 2 * y * surface->pitch);
    const uint32_t* from = &picture[static_cast<size_t>(y * 640)];
    for (int x = 0; x < w; ++x) row[2 * x] = row[2 * x + 1] = from[x];
    std::memcpy(reinterpret_cast<uint8_t*>(row) + surface->pitch, row, static_cast<size_t>(w) * 8);
  }
  SDL_UnlockSurface(surface);
  SDL_UpdateWindowSurface(window);
  const long long shown = SteadyMicros();
  if (const char* log = std::getenv("VESKA_BENCH_LOG"); log && *log) {
    if (FILE* f = std::fopen(log, "w")) {
      std::fprintf(f, "mark machine %lld\nmark sdl-init %lld\nmark window %lld\nmark program-ready %lld\n", entered,
                   initialised, windowAt, windowAt);
      std::fprintf(f, "first-present %lld\n", shown);
      std::fclose(f);
    }
  }
  SDL_Event e;
  while (SDL_WaitEvent(&e)) {
    if (e.type == SDL_QUIT) break;
  }
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
