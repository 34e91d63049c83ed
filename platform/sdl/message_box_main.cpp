// veska2-message TITLE TEXT: shows TEXT in a desktop message box titled
// TITLE and waits for the player's OK. The menu launcher's way to tell the
// player what went wrong, where nobody reads standard error. Status 0 when
// the box was shown, 1 when it could not be (no display), 2 for a wrong
// call.
#include <SDL.h>

#include <csignal>
#include <cstdio>

int main(int argc, char** argv) {
  std::signal(SIGPIPE, SIG_IGN);
  if (argc != 3) {
    std::fputs("usage: veska2-message TITLE TEXT\n", stderr);
    return 2;
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  const int shown = SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, argv[1], argv[2], nullptr);
  SDL_Quit();
  return shown == 0 ? 0 : 1;
}
