// The floor for VESKA2's start-up: the least an SDL2 program does to show a
// 640x480 picture at twice its size, with the same hints, straight into the
// window surface, once. Writes "first-present MICROS" (the steady clock) to
// the file VESKA_BENCH_LOG names, then waits to be ended.
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

int main() {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return 1;
  SDL_Window* window =
      SDL_CreateWindow("sdl-floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 960, SDL_WINDOW_RESIZABLE);
  if (!window) return 1;
  SDL_ShowCursor(SDL_DISABLE);
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (!surface) return 1;
  // The desktop colour of the game, doubled in both directions.
  std::vector<uint32_t> picture(640 * 480, 0xFF008200u);
  SDL_LockSurface(surface);
  for (int y = 0; y < surface->h && y < 960; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch);
    for (int x = 0; x < surface->w && x < 1280; ++x) row[x] = picture[static_cast<size_t>((y / 2) * 640 + x / 2)];
  }
  SDL_UnlockSurface(surface);
  SDL_UpdateWindowSurface(window);
  if (const char* log = std::getenv("VESKA_BENCH_LOG"); log && *log) {
    if (FILE* f = std::fopen(log, "w")) {
      const auto us =
          std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch());
      std::fprintf(f, "first-present %lld\n", static_cast<long long>(us.count()));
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
