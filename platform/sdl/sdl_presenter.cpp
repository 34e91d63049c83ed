// The SDL machine's presents: the composed picture through a renderer when
// one is named, else scaled into the window surface, the 256-colour one
// from the presenter thread.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/colour.h"
#include "platform/picture.h"
#include "platform/sdl/sdl_machine_impl.h"

namespace platform {

namespace {

// A picture colour (0xAARRGGBB) in the surface's own pixel format.
uint32_t MapArgb(const SDL_PixelFormat* f, uint32_t argb) {
  return SDL_MapRGB(f, static_cast<uint8_t>(argb >> 16), static_cast<uint8_t>(argb >> 8), static_cast<uint8_t>(argb));
}

// Fills the window outside the picture at `out` with `colour`.
void FillBorder(SDL_Surface* surface, const Rect& out, uint32_t colour) {
  const int right = out.x + out.w, bottom = out.y + out.h;
  const SDL_Rect sides[] = {{0, 0, surface->w, out.y},
                            {0, bottom, surface->w, surface->h - bottom},
                            {0, out.y, out.x, out.h},
                            {right, out.y, surface->w - right, out.h}};
  for (const SDL_Rect& r : sides) {
    if (r.w > 0 && r.h > 0) SDL_FillRect(surface, &r, colour);
  }
}

}  // namespace

void SdlMachine::PresentIfDue(SteadyClock::time_point at, bool atOnce) {
  // Show the picture when it changed, at most once per display refresh,
  // unless `atOnce`. Nothing is shown before the program has finished its
  // start-up: the first picture is the complete one.
  Impl& d = *impl_;
  const bool wide = Mode() == VideoMode::Graphics360x480x256;
  const MouseStatus pointer = Mouse().Peek();
  const int visibility = d.pointerInside ? Mouse().Visibility() : -1;
  const ShownPicture now = ShownPicture::Now(*this, pointer, visibility);
  const bool pictureChanged = d.shown.PictureDiffers(now);
  const bool changed = d.shown.Differs(now) || d.resend;
  d.presentPending = changed;
  const std::chrono::duration<double, std::milli> sinceLast = at - d.lastPresent, refresh = d.refresh;
  if (!MayPresent(changed, sinceLast.count(), refresh.count(), atOnce)) return;
  const bool handedOver = wide && !d.renderer;
  if (handedOver && PresenterBusy()) return;  // shown as soon as the last one is
  const int oldX = d.shown.x, oldY = d.shown.y;
  d.presentPending = false;
  d.inputUnshown = false;
  d.lastPresent = at;
  d.shown = now;

  // When only the pointer moved, only the rows under its old and new places
  // are composed and compared again.
  int rowFrom = 0, rowTo = d.textureH - 1;
  if (handedOver) {
    HandOver({true, 0, rowFrom, rowTo, d.surfaceStale, d.resend, d.wholePixels});
    d.surfaceStale = d.resend = false;
    d.bench.Presented({}, 0, 0);
    return;
  }
  d.next.resize(static_cast<size_t>(d.textureW * d.textureH));
  if (!pictureChanged && !d.renderer && !d.nextStale && oldX >= 0 && Mode() == VideoMode::Graphics640x480x16) {
    rowFrom = std::max(0, std::min<int>(oldY, pointer.y));
    rowTo = std::min(d.textureH - 1, std::max<int>(oldY, pointer.y) + PointerHeight() - 1);
  }
  const uint32_t border = ComposePicture(*this, pointer, visibility, rowFrom, rowTo, PixelOrder::kArgb, d.next);
  if (d.renderer) {
    PresentWithRenderer(wide, border);
  } else {
    PresentToSurface({wide, border, rowFrom, rowTo, d.surfaceStale, d.resend, d.wholePixels});
    d.surfaceStale = d.resend = false;
  }
  d.bench.Presented(d.frame, d.textureW, d.textureH);
}

void SdlMachine::PresentWithRenderer(bool wide, uint32_t border) {
  Impl& d = *impl_;
  d.frame.swap(d.next);
  SDL_UpdateTexture(d.texture, nullptr, d.frame.data(), d.textureW * 4);
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(d.renderer, &w, &h);
  const Rect out = Placement(wide, d.wholePixels, w, h);
  SDL_SetRenderDrawColor(d.renderer, static_cast<uint8_t>(border >> 16), static_cast<uint8_t>(border >> 8),
                         static_cast<uint8_t>(border), 255);
  SDL_RenderClear(d.renderer);
  const SDL_Rect to{out.x, out.y, out.w, out.h};
  if (out.w > 0) SDL_RenderCopy(d.renderer, d.texture, nullptr, &to);
  SDL_RenderPresent(d.renderer);
  // Mouse coordinates are in window units, which may differ from pixels.
  int ww = 0, wh = 0;
  SDL_GetWindowSize(d.window, &ww, &wh);
  d.dest = Rect{out.x * ww / std::max(w, 1), out.y * wh / std::max(h, 1), out.w * ww / std::max(w, 1),
                out.h * wh / std::max(h, 1)};
}

void SdlMachine::PresentToSurface(const SurfacePresent& p) {
  // Straight into the window's own surface, sending only the rectangle
  // that changed: a moving pointer costs two small rectangles, not a frame.
  Impl& d = *impl_;
  SDL_Surface* surface = SDL_GetWindowSurface(d.window);
  if (!surface) return;
  const int sw = d.textureW, sh = d.textureH;
  const int rowFrom = p.rowFrom, rowTo = p.rowTo;
  const uint32_t border = p.border;
  const Rect out = Placement(p.wide, p.wholePixels, surface->w, surface->h);
  const Rect& was = d.shownOut;
  const bool full = p.stale || surface != d.surface || out.w != was.w || out.h != was.h || out.x != was.x ||
                    out.y != was.y || border != d.shownBorder || d.frame.size() != d.next.size();
  d.surface = surface;
  d.shownOut = out;
  d.shownBorder = border;
  if (out.w <= 0 || out.h <= 0) return;  // no room to show anything

  const Box box = TakeNextPicture(d.frame, d.next, d.nextStale, Screen{sw, sh, rowFrom, rowTo}, full);
  if (box.y1 < 0) {  // nothing changed on the screen
    if (p.resend) SDL_UpdateWindowSurface(d.window);
    return;
  }

  // The window pixels that show anything of the screen rectangle x0..x1,
  // y0..y1: every one of them, so that no window column keeps an older
  // picture.
  const int dx0 = out.x + FirstTouching(box.x0, sw, out.w), dx1 = out.x + Edge(box.x1 + 1, sw, out.w);
  const int dy0 = out.y + FirstTouching(box.y0, sh, out.h), dy1 = out.y + Edge(box.y1 + 1, sh, out.h);
  if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
  if (full) FillBorder(surface, out, MapArgb(surface->format, border));
  // What every window column and row shows, worked out once per size.
  if (full || d.columns.size() != static_cast<size_t>(out.w) || d.rows.size() != static_cast<size_t>(out.h)) {
    d.columns = Taps(sw, out.w, p.wholePixels);
    d.rows = Taps(sh, out.h, p.wholePixels);
    d.sharpColumns = SharpColumns(d.columns);
  }
  const Scaling scaling{d.frame, sw, d.columns, d.rows, d.sharpColumns, out};
  const SDL_PixelFormat* f = surface->format;
  const PixelTarget target{static_cast<uint8_t*>(surface->pixels),
                           surface->pitch,
                           f->BytesPerPixel,
                           f->BytesPerPixel == 4 && MapArgb(f, 0xFF123456u) == (0x123456u | (f->Amask & 0xFF000000u)),
                           f->Amask & 0xFF000000u,
                           [f](uint32_t argb) { return MapArgb(f, argb); }};
  PaintScaled(target, scaling, Box{dx0, dy0, dx1, dy1});
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  if (full || p.resend) {
    SDL_UpdateWindowSurface(d.window);
  } else {
    const SDL_Rect changed{dx0, dy0, dx1 - dx0, dy1 - dy0};
    SDL_UpdateWindowSurfaceRects(d.window, &changed, 1);
  }
}

bool SdlMachine::PresenterBusy() {
  Presenter& p = impl_->presenter;
  std::lock_guard<std::mutex> hold(p.lock);
  return p.busy;
}

void SdlMachine::WaitForPresenter() {
  Presenter& p = impl_->presenter;
  std::unique_lock<std::mutex> hold(p.lock);
  p.done.wait(hold, [&p] { return !p.busy; });
}

void SdlMachine::HandOver(const SurfacePresent& job) {
  // A copy of the screen and its colours; the thread composes it.
  Impl& d = *impl_;
  Presenter& p = d.presenter;
  const Vga256& screen = Screen256();
  {
    std::lock_guard<std::mutex> hold(p.lock);
    p.pixels.assign(screen.Pixels(), screen.Pixels() + Vga256::kWidth * Vga256::kHeight);
    for (int i = 0; i < 256; ++i) p.colours[static_cast<size_t>(i)] = Argb(screen.Palette(i));
    p.job = job;
    p.job.border = p.colours[screen.Border()];
    p.busy = true;
  }
  if (!p.thread.joinable()) p.thread = std::thread([this] { PresenterLoop(); });
  p.wake.notify_one();
}

void SdlMachine::PresenterLoop() {
  Impl& d = *impl_;
  Presenter& p = d.presenter;
  std::unique_lock<std::mutex> hold(p.lock);
  while (true) {
    p.wake.wait(hold, [&p] { return p.busy || p.stop; });
    if (p.stop) return;
    const SurfacePresent job = p.job;
    hold.unlock();
    d.next.resize(p.pixels.size());
    for (size_t i = 0; i < p.pixels.size(); ++i) d.next[i] = p.colours[p.pixels[i]];
    PresentToSurface(job);
    hold.lock();
    p.busy = false;
    p.done.notify_all();
  }
}

}  // namespace platform
