#include "platform/sdl/window_properties.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>

#include "platform/cp437.h"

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

// The title as WM_NAME wants it: Latin-1 (a STRING) when every character
// is in Latin-1, or else compound text, whose plain bytes are Latin-1 and
// which carries the other characters in UTF-8 segments (ESC % G ... ESC %
// @). Made here rather than by Xlib, which converts only through the
// process's locale.
std::string WmNameText(const std::string& title, bool& latin1) {
  std::string out;
  latin1 = true;
  bool inUtf8 = false;
  for (const char32_t c : DecodeUtf8(title)) {
    if (c < 0x100) {
      if (inUtf8) out += "\x1b%@";
      inUtf8 = false;
      out += static_cast<char>(c);
      continue;
    }
    if (!inUtf8) out += "\x1b%G";
    inUtf8 = true;
    latin1 = false;
    constexpr unsigned char kLead[] = {0, 0xC0, 0xE0, 0xF0};  // by the count of bytes that follow
    const int extra = c < 0x800 ? 1 : c < 0x10000 ? 2 : 3;
    out += static_cast<char>(kLead[extra] | (c >> (6 * extra)));
    for (int k = extra - 1; k >= 0; --k) out += static_cast<char>(0x80 | ((c >> (6 * k)) & 0x3F));
  }
  if (inUtf8) out += "\x1b%@";
  return out;
}

}  // namespace
#endif

unsigned long X11WindowId(SDL_Window* window) {
#if VESKA_HAVE_X11
  Display* display = nullptr;
  Window xwindow = 0;
  if (X11Window(window, display, xwindow)) return xwindow;
#else
  (void)window;
#endif
  return 0;
}

void SetWindowTitle(SDL_Window* window, const std::string& title) {
#if VESKA_HAVE_X11
  Display* display = nullptr;
  Window xwindow = 0;
  if (!X11Window(window, display, xwindow)) return;
  XChangeProperty(display, xwindow, XInternAtom(display, "_NET_WM_NAME", False),
                  XInternAtom(display, "UTF8_STRING", False), 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(title.data()), static_cast<int>(title.size()));
  XFlush(display);
#else
  (void)window, (void)title;
#endif
}

void SetWindowTitleForOlderClients(SDL_Window* window, const std::string& title) {
#if VESKA_HAVE_X11
  Display* display = nullptr;
  Window xwindow = 0;
  if (!X11Window(window, display, xwindow)) return;
  bool latin1 = true;
  const std::string text = WmNameText(title, latin1);
  XChangeProperty(display, xwindow, XA_WM_NAME, latin1 ? XA_STRING : XInternAtom(display, "COMPOUND_TEXT", False), 8,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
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
