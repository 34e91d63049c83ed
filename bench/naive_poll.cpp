// The reference for the idle benchmark: a window whose loop polls SDL's
// events without ever blocking, as a naive port of a polling program does.
#include <SDL.h>

int main() {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* w = SDL_CreateWindow("naive-poll", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 480, 0);
  if (!w) return 1;
  bool running = true;
  while (running) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_QUIT) running = false;
    }
  }
  SDL_DestroyWindow(w);
  SDL_Quit();
  return 0;
}
