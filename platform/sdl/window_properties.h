#pragma once
// What the window tells the desktop about itself: its title and its icon
// in the sizes desktops ask for.
#include <cstdint>
#include <string>
#include <vector>

struct SDL_Window;

namespace platform {

// The sizes the window offers its icon in.
inline constexpr int kWindowIconSizes[] = {16, 32, 48, 64, 128};

// Gives `window` the icon `argb` (width x height pixels of 0xAARRGGBB, row
// by row) enlarged by whole pixels to every size of kWindowIconSizes it
// divides. Under X11 all sizes go to the window at once, so that a task bar
// and a window list each take the one they show; elsewhere the largest.
void SetWindowIcons(SDL_Window* window, int width, int height, const std::vector<uint32_t>& argb);

// Under X11, the window's _NET_WM_NAME: the title's UTF-8 bytes as they
// are. SDL converts a title through the C library's character type, and
// this process keeps the C locale (see StartSdl), where every character
// beyond ASCII would be lost.
void SetWindowTitle(SDL_Window* window, const std::string& title);

// Under X11, the window's WM_NAME as the window-manager conventions want
// it (Latin-1, or compound text when the title needs more), beside the
// UTF-8 _NET_WM_NAME: the title must reach older clients whole too, in any
// locale.
void SetWindowTitleForOlderClients(SDL_Window* window, const std::string& title);

// The X11 window's id of `window`, 0 when it is none.
unsigned long X11WindowId(SDL_Window* window);

// `argb` enlarged `scale` times by whole pixels.
std::vector<uint32_t> Enlarged(int width, int height, const std::vector<uint32_t>& argb, int scale);

}  // namespace platform
