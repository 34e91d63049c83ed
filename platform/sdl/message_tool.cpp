/*
 * Checks the two arguments, then tries the X11 box where that is built in and falls back on SDL's,
 * turning the outcome into an exit status.
 */
#include "platform/sdl/message_tool.h"

#include <SDL.h>

#include <csignal>
#include <cstdio>

#if VESKA_HAVE_X11
#include "platform/sdl/message_box.h"
#endif

namespace platform {

int RunMessageTool(const std::vector<std::string>& args, const std::string& name, const std::string& windowClass) {
  std::signal(SIGPIPE, SIG_IGN);
  if (args.size() != 2) {
    std::fputs(("usage: " + name + " TITLE TEXT\n").c_str(), stderr);
    return 2;
  }
#if VESKA_HAVE_X11
  const MessageBox box{windowClass, args[0], args[1]};
  // The callback never cancels, so this waits for the player; only kNotShown goes on to SDL.
  if (ShowMessageBox(box, 0, [] { return false; }) != MessageBoxEnd::kNotShown) return 0;
#else
  (void)windowClass;
#endif
  // SIGTERM ends this process as it ends any other.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  const int shown = SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, args[0].c_str(), args[1].c_str(), nullptr);
  SDL_Quit();
  return shown == 0 ? 0 : 1;
}

}  // namespace platform
