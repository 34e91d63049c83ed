#include "platform/sdl/window_properties.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>

#if VESKA_HAVE_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#endif

namespace platform {

#if VESKA_HAVE_X11
namespace {

// The X11 display and window of `window`, when it is an X11 window.
bool X11Window(SDL_Window* window, Display*& display, Window& xwindow) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  display = info.info.x11.display;
  xwindow = info.info.x11.window;
  return true;
}

}  // namespace
#endif

void SetWindowTitleForOlderClients(SDL_Window* window, const std::string& title) {
#if VESKA_HAVE_X11
  Display* display = nullptr;
  Window xwindow = 0;
  if (!X11Window(window, display, xwindow)) return;
  char* text = const_cast<char*>(title.c_str());
  XTextProperty property{};
  if (Xutf8TextListToTextProperty(display, &text, 1, XStdICCTextStyle, &property) != Success) return;
  XSetWMName(display, xwindow, &property);
  XFree(property.value);
  XFlush(display);
#else
  (void)window, (void)title;
#endif
}

std::vector<uint32_t> Enlarged(int width, int height, const std::vector<uint32_t>& argb, int scale) {
  std::vector<uint32_t> out(static_cast<size_t>(width * scale) * static_cast<size_t>(height * scale));
  for (int y = 0; y < height * scale; ++y) {
    for (int x = 0; x < width * scale; ++x) {
      out[static_cast<size_t>(y * width * scale + x)] = argb[static_cast<size_t>((y / scale) * width + x / scale)];
    }
  }
  return out;
}

void SetWindowIcons(SDL_Window* window, int width, int height, const std::vector<uint32_t>& argb) {
  if (!window || width <= 0 || height <= 0 || argb.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) {
    return;
  }
  // A square icon takes every size its side divides; another only its own.
  auto fits = [width, height](int size) { return width == height && size % width == 0; };
  // The largest size first, through SDL: it is what every system takes.
  int largest = 1;
  for (int size : kWindowIconSizes) {
    if (fits(size)) largest = std::max(largest, size / width);
  }
  std::vector<uint32_t> pixels = Enlarged(width, height, argb, largest);
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), width * largest, height * largest, 32,
                                                         width * largest * 4, SDL_PIXELFORMAT_ARGB8888);
  if (!icon) return;
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
#if VESKA_HAVE_X11
  // _NET_WM_ICON: width, height and the pixels of each size in turn, each
  // value a long whatever the size of a long.
  Display* display = nullptr;
  Window xwindow = 0;
  if (!X11Window(window, display, xwindow)) return;
  std::vector<unsigned long> data;
  for (int size : kWindowIconSizes) {
    if (!fits(size)) continue;
    const std::vector<uint32_t> p = Enlarged(width, height, argb, size / width);
    data.push_back(static_cast<unsigned long>(size));
    data.push_back(static_cast<unsigned long>(size));
    data.insert(data.end(), p.begin(), p.end());
  }
  XChangeProperty(display, xwindow, XInternAtom(display, "_NET_WM_ICON", False), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size()));
  XFlush(display);
#endif
}

}  // namespace platform
