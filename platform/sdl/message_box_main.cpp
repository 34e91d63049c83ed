// veska2-message TITLE TEXT: shows TEXT in a desktop message box titled
// TITLE and waits for the player's OK. The menu launcher's way to tell the
// player what went wrong, where nobody reads standard error. Status 0 when
// the box was shown, 1 when it could not be (no display), 2 for a wrong
// call. Under X11 the box is the game's own (its class, VESKA2, and this
// process's id on it); elsewhere the windowing library's.
#include <SDL.h>

#include <csignal>
#include <cstdio>

#if VESKA_HAVE_X11
#include "platform/sdl/message_box.h"
#endif

int main(int argc, char** argv) {
  std::signal(SIGPIPE, SIG_IGN);
  if (argc != 3) {
    std::fputs("usage: veska2-message TITLE TEXT\n", stderr);
    return 2;
  }
#if VESKA_HAVE_X11
  const platform::MessageBox box{"VESKA2", argv[1], argv[2]};
  if (platform::ShowMessageBox(box, 0, [] { return false; }) != platform::MessageBoxEnd::kNotShown) return 0;
#endif
  // SIGTERM ends this process as it ends any other.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  const int shown = SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, argv[1], argv[2], nullptr);
  SDL_Quit();
  return shown == 0 ? 0 : 1;
}
