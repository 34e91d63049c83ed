// The SDL machine's input: the window's events become the mouse driver's
// moves and buttons and the keyboard buffer's keys; the window keeps a few
// keys of its own (full screen, whole-pixel scaling).
#include <SDL.h>

#include <csignal>
#include <ctime>
#include <string>

#include "platform/cp437.h"
#include "platform/sdl/ending_signals.h"
#include "platform/sdl/sdl_machine_impl.h"

namespace platform {

namespace {

std::string KeyFor(const SDL_Keysym& k) {
  const bool shift = (k.mod & KMOD_SHIFT) != 0;
  const bool ctrl = (k.mod & KMOD_CTRL) != 0;
  switch (k.sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return OrdinaryKey(kEnter);
    case SDLK_BACKSPACE: return OrdinaryKey(kBackspace);
    case SDLK_ESCAPE: return OrdinaryKey(kEscape);
    case SDLK_TAB: return shift ? ExtendedKey(kScanShiftTab) : OrdinaryKey(kTab);
    case SDLK_UP: return ExtendedKey(kScanUp);
    case SDLK_DOWN: return ExtendedKey(kScanDown);
    case SDLK_LEFT: return ExtendedKey(kScanLeft);
    case SDLK_RIGHT: return ExtendedKey(kScanRight);
    case SDLK_HOME: return ExtendedKey(kScanHome);
    case SDLK_END: return ExtendedKey(kScanEnd);
    case SDLK_PAGEUP: return ExtendedKey(kScanPgUp);
    case SDLK_PAGEDOWN: return ExtendedKey(kScanPgDn);
    case SDLK_INSERT: return ExtendedKey(kScanIns);
    case SDLK_DELETE: return ExtendedKey(kScanDel);
    case SDLK_F11: return ExtendedKey(kScanF11);
    case SDLK_F12: return ExtendedKey(kScanF12);
    default: break;
  }
  if (k.sym >= SDLK_F1 && k.sym <= SDLK_F10) return ExtendedKey(static_cast<uint8_t>(kScanF1 + (k.sym - SDLK_F1)));
  if (ctrl && k.sym >= SDLK_a && k.sym <= SDLK_z) return OrdinaryKey(static_cast<uint8_t>(k.sym - SDLK_a + 1));
  return {};  // printable keys come as text; modifiers alone give nothing
}

}  // namespace

void SdlMachine::PointTo(int wx, int wy) {
  // A point of the window, as a point of the screen the picture shows.
  Impl& d = *impl_;
  if (Replaying()) return;
  const bool wide = Mode() == VideoMode::Graphics360x480x256;
  const int sw = wide ? Vga256::kWidth : Vga16::kWidth;
  const int sh = wide ? Vga256::kHeight : Vga16::kHeight;
  if (d.dest.w > 0 && d.dest.h > 0) FeedMove((wx - d.dest.x) * sw / d.dest.w, (wy - d.dest.y) * sh / d.dest.h);
}

void SdlMachine::PollEvents() {
  Impl& d = *impl_;
  if (TakeEndingSignal(d.endingSignals)) RequestQuit();
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT: RequestQuit(); break;
      case SDL_MOUSEMOTION:
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: MouseEvent(e); break;
      case SDL_KEYDOWN:
      case SDL_TEXTINPUT: KeyEvent(e); break;
      case SDL_WINDOWEVENT:
        WindowEvent(e.window);
        if (!d.pointerKnown) PointerFromSystem();
        break;
      default: break;
    }
  }
}

void SdlMachine::MouseEvent(const SDL_Event& e) {
  Impl& d = *impl_;
  if (e.type == SDL_MOUSEMOTION) {
    PointTo(e.motion.x, e.motion.y);
  } else {
    if (Replaying()) return;
    PointTo(e.button.x, e.button.y);
    const int b = e.button.button == SDL_BUTTON_LEFT     ? kLeft
                  : e.button.button == SDL_BUTTON_RIGHT  ? kRight
                  : e.button.button == SDL_BUTTON_MIDDLE ? kMiddle
                                                         : -1;
    FeedButton(b, e.type == SDL_MOUSEBUTTONDOWN);
  }
  d.pointerKnown = true;
  d.inputSeen = true;
  d.inputUnshown = true;
  d.bench.Input(e.common.timestamp);
}

void SdlMachine::KeyEvent(const SDL_Event& e) {
  Impl& d = *impl_;
  if (e.type == SDL_TEXTINPUT) {
    if (Replaying()) return;
    for (char c : Utf8ToCp437(e.text.text)) FeedKey(std::string(1, c));
  } else if (WindowKey(e.key.keysym)) {
    // taken by the window
  } else if (Replaying()) {
    if (e.key.keysym.sym == SDLK_ESCAPE) RequestQuit();
  } else if (std::string key = KeyFor(e.key.keysym); !key.empty()) {
    FeedKey(key);
  }
  d.inputSeen = true;
}

void SdlMachine::PointerFromSystem() {
  // Until the pointer first moves, the driver starts from where the
  // system pointer is, when that is over the window.
  Impl& d = *impl_;
  int gx = 0, gy = 0, wx = 0, wy = 0, ww = 0, wh = 0;
  SDL_GetGlobalMouseState(&gx, &gy);
  SDL_GetWindowPosition(d.window, &wx, &wy);
  SDL_GetWindowSize(d.window, &ww, &wh);
  if (gx >= wx && gy >= wy && gx < wx + ww && gy < wy + wh) {
    PointTo(gx - wx, gy - wy);
    d.pointerKnown = true;
  }
}

bool SdlMachine::WindowKey(const SDL_Keysym& k) {
  // The keys the window keeps for itself: Alt+Enter and F11 switch full
  // screen, Ctrl+Alt+P whole-pixel scaling.
  Impl& d = *impl_;
  const bool alt = (k.mod & KMOD_ALT) != 0, ctrl = (k.mod & KMOD_CTRL) != 0;
  if (((k.sym == SDLK_RETURN || k.sym == SDLK_KP_ENTER) && alt) || k.sym == SDLK_F11) {
    ToggleFullScreen();
    return true;
  }
  if (k.sym == SDLK_p && alt && ctrl) {
    d.wholePixels = !d.wholePixels;
    d.surfaceStale = true;
    d.shown.Forget();
    PlacePicture();
    return true;
  }
  return false;
}

void SdlMachine::ToggleFullScreen() {
  // A maximised window is maximised again when it leaves full screen.
  Impl& d = *impl_;
  WaitForPresenter();
  const Uint32 flags = SDL_GetWindowFlags(d.window);
  if ((flags & SDL_WINDOW_FULLSCREEN_DESKTOP) == 0) {
    d.maximisedBeforeFull = (flags & SDL_WINDOW_MAXIMIZED) != 0;
    SDL_SetWindowFullscreen(d.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
  } else {
    SDL_SetWindowFullscreen(d.window, 0);
    if (d.maximisedBeforeFull) SDL_MaximizeWindow(d.window);
  }
}

void SdlMachine::PointerMovedByProgram() {
  // Moved by the keys, the game's pointer is drawn wherever the system
  // pointer is, until that leaves the window again; and it no longer
  // starts from the system pointer's place.
  impl_->pointerInside = true;
  impl_->pointerKnown = true;
}

void SdlMachine::WindowEvent(const SDL_WindowEvent& e) {
  // Exposed or resized: show again. The game's pointer is drawn only while
  // the system pointer is over the window (the driver keeps its last
  // place, as a mouse driver would).
  Impl& d = *impl_;
  if (e.event == SDL_WINDOWEVENT_ENTER) d.pointerInside = true;
  if (e.event == SDL_WINDOWEVENT_LEAVE) d.pointerInside = false;
  PlacePicture();
  if (!d.renderer) {
    // The window surface keeps the picture: exposed or shown again, the
    // window is sent it as it is; focus, the pointer's coming and going
    // (drawn or not by its visibility) and moves change nothing in it.
    switch (e.event) {
      case SDL_WINDOWEVENT_EXPOSED:
      case SDL_WINDOWEVENT_SHOWN: d.resend = true; return;
      case SDL_WINDOWEVENT_ENTER:
      case SDL_WINDOWEVENT_LEAVE:
      case SDL_WINDOWEVENT_FOCUS_GAINED:
      case SDL_WINDOWEVENT_FOCUS_LOST:
      case SDL_WINDOWEVENT_TAKE_FOCUS:
      case SDL_WINDOWEVENT_MOVED: return;
      default: break;
    }
  }
  d.shown.Forget();
  d.surfaceStale = true;
}

}  // namespace platform
