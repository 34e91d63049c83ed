#include "platform/sdl/sdl_machine.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "platform/cp437.h"

namespace platform {

namespace {

using SteadyClock = std::chrono::steady_clock;

int64_t LocalMicrosSinceMidnight() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  const auto sub = std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count() % 1'000'000;
  return (static_cast<int64_t>(local.tm_hour) * 3600 + local.tm_min * 60 + local.tm_sec) * 1'000'000 + sub;
}

// The classic arrow: X black edge, . white, blank transparent; hot spot at
// the top-left tip.
constexpr std::array<const char*, 19> kArrow = {
    "X           ", "XX          ", "X.X         ", "X..X        ", "X...X       ", "X....X      ",
    "X.....X     ", "X......X    ", "X.......X   ", "X........X  ", "X.........X ", "X......XXXXX",
    "X...X..X    ", "X..XX..X    ", "X.X  X..X   ", "XX   X..X   ", "X     X..X  ", "      X..X  ",
    "       XX   "};

uint32_t Argb(const Rgb6& c) {
  auto e = [](uint8_t v) { return static_cast<uint32_t>((v * 255 + 31) / 63); };
  return 0xFF000000u | (e(c.r) << 16) | (e(c.g) << 8) | e(c.b);
}

}  // namespace

struct SdlMachine::Impl {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  int textureW = 0, textureH = 0;
  SDL_AudioDeviceID audio = 0;
  bool audioTried = false;
  int audioRate = 44100;
  std::vector<uint32_t> frame, next;  // shown and next picture, in window colours
  SDL_Rect dest{0, 0, 640, 480};
  SDL_Surface* surface = nullptr;  // the window surface, when no renderer is used
  std::vector<int> columnOf;       // screen column of each window column
  bool surfaceStale = true;
  uint32_t shownBorder = 0;

  SteadyClock::time_point start = SteadyClock::now();
  SteadyClock::time_point lastPoll{};
  SteadyClock::time_point lastPresent{};
  std::chrono::microseconds refresh{16667};

  uint64_t shownGeneration = ~0ull;
  int shownX = -1, shownY = -1, shownVisibility = 1;
  VideoMode shownMode = VideoMode::Text80x25;
  bool inputSeen = false;
  bool presentPending = false;  // a changed picture waits for the next refresh
  int quietPasses = 0;

  // Measurements for the benchmarks, written when VESKA_BENCH_LOG names a
  // file: the first present, input-to-present latencies, key polls.
  FILE* benchLog = nullptr;
  bool presentedOnce = false;
  std::vector<Uint32> unshownInput;  // SDL timestamps of input not yet shown
  uint64_t keyPolls = 0;
};

SdlMachine::SdlMachine(int64_t startMicros) : Machine(startMicros), impl_(std::make_unique<Impl>()) {}

std::unique_ptr<SdlMachine> SdlMachine::Create(const std::string& title, std::string& error) {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if ((!driver || !*driver) && (!display || !*display) && (!wayland || !*wayland)) {
    error = "no display: DISPLAY is not set (start the program inside a graphical session)";
    return nullptr;
  }
  // The window surface is filled by the program itself; an accelerated one
  // would start a whole OpenGL stack for nothing.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("cannot open the display (DISPLAY=") + (display ? display : "") + "): " + SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<SdlMachine> m(new SdlMachine(LocalMicrosSinceMidnight()));
  Impl& d = *m->impl_;

  int scale = 1;
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
    const int fit = std::max(1, std::min(mode.w / 640, (mode.h - 64) / 480));
    scale = mode.w >= 3840 ? std::min(fit, 3) : std::min(fit, 2);
    if (mode.refresh_rate > 0) d.refresh = std::chrono::microseconds(1'000'000 / mode.refresh_rate);
  }
  d.window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640 * scale,
                              480 * scale, SDL_WINDOW_RESIZABLE);
  // Without a renderer named in SDL_RENDER_DRIVER the picture goes straight
  // to the window surface, sending only what changed.
  const char* renderer = std::getenv("SDL_RENDER_DRIVER");
  if (d.window && renderer && *renderer) d.renderer = SDL_CreateRenderer(d.window, -1, 0);
  if (!d.window || (renderer && *renderer && !d.renderer)) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  SDL_ShowCursor(SDL_DISABLE);
  SDL_StartTextInput();

  if (const char* log = std::getenv("VESKA_BENCH_LOG"); log && *log) d.benchLog = std::fopen(log, "w");
  m->ModeChanged();
  return m;
}

SdlMachine::~SdlMachine() {
  Impl& d = *impl_;
  if (d.benchLog) {
    const auto us = std::chrono::duration_cast<std::chrono::microseconds>(SteadyClock::now() - d.start).count();
    std::fprintf(d.benchLog, "key-polls %llu %lld\n", static_cast<unsigned long long>(d.keyPolls),
                 static_cast<long long>(us));
    std::fclose(d.benchLog);
  }
  if (d.audio) SDL_CloseAudioDevice(d.audio);
  if (d.texture) SDL_DestroyTexture(d.texture);
  if (d.renderer) SDL_DestroyRenderer(d.renderer);
  if (d.window) SDL_DestroyWindow(d.window);
  SDL_Quit();
}

void SdlMachine::ModeChanged() {
  Impl& d = *impl_;
  const bool wide = Mode() == VideoMode::Graphics360x480x256;
  const int w = wide ? Vga256::kWidth : Vga16::kWidth;
  const int h = wide ? Vga256::kHeight : Vga16::kHeight;
  if (w != d.textureW || h != d.textureH) {
    if (d.renderer) {
      if (d.texture) SDL_DestroyTexture(d.texture);
      SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, wide ? "linear" : "nearest");
      d.texture = SDL_CreateTexture(d.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    }
    d.textureW = w;
    d.textureH = h;
    d.frame.assign(static_cast<size_t>(w * h), 0xFF000000u);
    d.next.assign(static_cast<size_t>(w * h), 0xFF000000u);
    d.columnOf.clear();  // worked out again for the new width
  }
  d.surfaceStale = true;
  d.shownGeneration = ~0ull;  // show the new mode at the next chance
}

namespace {

// Where the picture goes in a window of w x h: 640x480 by a whole-number
// scale, 360x480 stretched to 4:3; centred.
SDL_Rect Placement(bool wide, int w, int h) {
  SDL_Rect r{};
  if (wide) {
    r.h = std::min(h, w * 3 / 4);
    r.w = r.h * 4 / 3;
  } else {
    const int scale = std::max(1, std::min(w / 640, h / 480));
    r.w = 640 * scale;
    r.h = 480 * scale;
  }
  r.x = (w - r.w) / 2;
  r.y = (h - r.h) / 2;
  return r;
}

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

void SdlMachine::Pump() {
  Impl& d = *impl_;
  const auto now = SteadyClock::now();
  GetClock().SetElapsed(std::chrono::duration_cast<std::chrono::microseconds>(now - d.start).count());
  if (now - d.lastPoll < std::chrono::milliseconds(2)) return;
  d.lastPoll = now;

  const bool wide = Mode() == VideoMode::Graphics360x480x256;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT: RequestQuit(); break;
      case SDL_MOUSEMOTION:
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        const int wx = e.type == SDL_MOUSEMOTION ? e.motion.x : e.button.x;
        const int wy = e.type == SDL_MOUSEMOTION ? e.motion.y : e.button.y;
        const int sw = wide ? Vga256::kWidth : Vga16::kWidth;
        const int sh = wide ? Vga256::kHeight : Vga16::kHeight;
        Mouse().MoveTo(d.dest.w > 0 ? (wx - d.dest.x) * sw / d.dest.w : 0,
                       d.dest.h > 0 ? (wy - d.dest.y) * sh / d.dest.h : 0);
        if (e.type != SDL_MOUSEMOTION) {
          const int b = e.button.button == SDL_BUTTON_LEFT    ? kLeft
                        : e.button.button == SDL_BUTTON_RIGHT ? kRight
                        : e.button.button == SDL_BUTTON_MIDDLE ? kMiddle
                                                               : -1;
          Mouse().SetButton(b, e.type == SDL_MOUSEBUTTONDOWN);
        }
        d.inputSeen = true;
        if (d.benchLog) d.unshownInput.push_back(e.common.timestamp);
        break;
      }
      case SDL_KEYDOWN:
        if ((e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT)) {
          const bool full = (SDL_GetWindowFlags(d.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
          SDL_SetWindowFullscreen(d.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        } else if (std::string key = KeyFor(e.key.keysym); !key.empty()) {
          Keyboard().Push(key);
        }
        d.inputSeen = true;
        break;
      case SDL_TEXTINPUT:
        for (char c : Utf8ToCp437(e.text.text)) Keyboard().Push(std::string(1, c));
        d.inputSeen = true;
        break;
      case SDL_WINDOWEVENT:
        d.shownGeneration = ~0ull;  // exposed or resized: show again
        d.surfaceStale = true;
        break;
      default: break;
    }
  }

  // Show the picture when it changed, at most once per display refresh.
  const MouseStatus pointer = Mouse().Peek();
  const uint64_t generation = wide ? Screen256().Generation() : Screen16().Generation();
  const bool changed = generation != d.shownGeneration || Mode() != d.shownMode ||
                       Mouse().Visibility() != d.shownVisibility || pointer.x != d.shownX || pointer.y != d.shownY;
  d.presentPending = changed;
  if (!changed || now - d.lastPresent < d.refresh) return;
  d.presentPending = false;
  d.lastPresent = now;
  d.shownGeneration = generation;
  d.shownMode = Mode();
  d.shownVisibility = Mouse().Visibility();
  d.shownX = pointer.x;
  d.shownY = pointer.y;

  const uint32_t border = Compose(pointer);
  if (d.renderer) {
    PresentWithRenderer(wide, border);
  } else {
    PresentToSurface(wide, border);
  }
  if (d.benchLog) {
    if (!d.presentedOnce) {
      const auto mono = std::chrono::duration_cast<std::chrono::microseconds>(SteadyClock::now().time_since_epoch());
      std::fprintf(d.benchLog, "first-present %lld\n", static_cast<long long>(mono.count()));
    }
    const Uint32 shown = SDL_GetTicks();
    for (Uint32 t : d.unshownInput) std::fprintf(d.benchLog, "latency-ms %u\n", shown - t);
    d.unshownInput.clear();
    std::fflush(d.benchLog);
  }
  d.presentedOnce = true;
}

uint32_t SdlMachine::Compose(const MouseStatus& pointer) {
  // The next picture in window colours: video memory through the palette,
  // the pointer over it.
  Impl& d = *impl_;
  uint32_t border = 0xFF000000u;
  if (Mode() == VideoMode::Graphics360x480x256) {
    const Vga256& s = Screen256();
    std::array<uint32_t, 256> lut{};
    for (int i = 0; i < 256; ++i) lut[static_cast<size_t>(i)] = Argb(s.Palette(i));
    for (size_t i = 0; i < d.next.size(); ++i) d.next[i] = lut[s.Pixels()[i]];
    border = lut[s.Border()];
  } else if (Mode() == VideoMode::Graphics640x480x16) {
    const Vga16& s = Screen16();
    std::array<uint32_t, 16> lut{};
    for (int i = 0; i < 16; ++i) lut[static_cast<size_t>(i)] = Argb(s.Palette(i));
    for (size_t i = 0; i < d.next.size(); ++i) d.next[i] = lut[s.Pixels()[i]];
    if (Mouse().Visibility() == 0) {
      for (size_t r = 0; r < kArrow.size(); ++r) {
        for (int c = 0; kArrow[r][c]; ++c) {
          const int x = pointer.x + c, y = pointer.y + static_cast<int>(r);
          if (kArrow[r][c] == ' ' || x >= 640 || y >= 480) continue;
          d.next[static_cast<size_t>(y * 640 + x)] = kArrow[r][c] == 'X' ? 0xFF000000u : 0xFFFFFFFFu;
        }
      }
    }
  } else {
    std::fill(d.next.begin(), d.next.end(), 0xFF000000u);
  }
  return border;
}

void SdlMachine::PresentWithRenderer(bool wide, uint32_t border) {
  Impl& d = *impl_;
  d.frame.swap(d.next);
  SDL_UpdateTexture(d.texture, nullptr, d.frame.data(), d.textureW * 4);
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(d.renderer, &w, &h);
  int ww = 0, wh = 0;
  SDL_GetWindowSize(d.window, &ww, &wh);
  const SDL_Rect out = Placement(wide, w, h);
  // Mouse coordinates are in window units, which may differ from pixels.
  d.dest = SDL_Rect{out.x * ww / std::max(w, 1), out.y * wh / std::max(h, 1), out.w * ww / std::max(w, 1),
                    out.h * wh / std::max(h, 1)};
  SDL_SetRenderDrawColor(d.renderer, static_cast<uint8_t>(border >> 16), static_cast<uint8_t>(border >> 8),
                         static_cast<uint8_t>(border), 255);
  SDL_RenderClear(d.renderer);
  SDL_RenderCopy(d.renderer, d.texture, nullptr, &out);
  SDL_RenderPresent(d.renderer);
}

void SdlMachine::PresentToSurface(bool wide, uint32_t border) {
  // Straight into the window's own surface, sending only the rectangle
  // that changed: a moving pointer costs two small rectangles, not a frame.
  Impl& d = *impl_;
  SDL_Surface* surface = SDL_GetWindowSurface(d.window);
  if (!surface) return;
  const int sw = d.textureW, sh = d.textureH;
  const SDL_Rect out = Placement(wide, surface->w, surface->h);
  const bool full = d.surfaceStale || surface != d.surface || out.w != d.dest.w || out.h != d.dest.h ||
                    border != d.shownBorder;
  d.surface = surface;
  d.dest = out;
  d.shownBorder = border;
  d.surfaceStale = false;

  int x0 = 0, y0 = 0, x1 = sw - 1, y1 = sh - 1;
  if (!full) {
    x0 = sw, y0 = sh, x1 = -1, y1 = -1;
    for (int y = 0; y < sh; ++y) {
      const uint32_t* a = &d.frame[static_cast<size_t>(y * sw)];
      const uint32_t* b = &d.next[static_cast<size_t>(y * sw)];
      if (std::equal(a, a + sw, b)) continue;
      int l = 0, r = sw - 1;
      while (a[l] == b[l]) ++l;
      while (a[r] == b[r]) --r;
      x0 = std::min(x0, l);
      x1 = std::max(x1, r);
      y0 = std::min(y0, y);
      y1 = y;
    }
    if (y1 < 0) return;  // nothing changed on the screen
  }
  for (int y = y0; y <= y1; ++y) {
    std::copy(&d.next[static_cast<size_t>(y * sw + x0)], &d.next[static_cast<size_t>(y * sw + x1)] + 1,
              &d.frame[static_cast<size_t>(y * sw + x0)]);
  }

  // The screen rectangle x0..x1, y0..y1 in window pixels (nearest pixel).
  const int dx0 = out.x + x0 * out.w / sw, dx1 = out.x + (x1 + 1) * out.w / sw;
  const int dy0 = out.y + y0 * out.h / sh, dy1 = out.y + (y1 + 1) * out.h / sh;
  if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
  const SDL_PixelFormat* f = surface->format;
  auto map = [f](uint32_t argb) {
    return SDL_MapRGB(f, static_cast<uint8_t>(argb >> 16), static_cast<uint8_t>(argb >> 8),
                      static_cast<uint8_t>(argb));
  };
  const bool direct = f->BytesPerPixel == 4 && map(0xFF123456u) == (0x123456u | (f->Amask & 0xFF000000u));
  if (full) SDL_FillRect(surface, nullptr, map(border));
  // The screen column of every window column, worked out once per size.
  if (d.columnOf.size() != static_cast<size_t>(out.w)) {
    d.columnOf.resize(static_cast<size_t>(out.w));
    for (int i = 0; i < out.w; ++i) d.columnOf[static_cast<size_t>(i)] = i * sw / out.w;
  }
  for (int wy = dy0; wy < dy1; ++wy) {
    const int sy = (wy - out.y) * sh / out.h;
    auto* row = reinterpret_cast<uint8_t*>(surface->pixels) + static_cast<ptrdiff_t>(wy) * surface->pitch;
    const uint32_t* src = &d.frame[static_cast<size_t>(sy * sw)];
    for (int wx = dx0; wx < dx1; ++wx) {
      const uint32_t c = src[d.columnOf[static_cast<size_t>(wx - out.x)]];
      const uint32_t v = direct ? (c & 0xFFFFFFu) | (f->Amask & 0xFF000000u) : map(c);
      if (f->BytesPerPixel == 4) {
        std::memcpy(row + wx * 4, &v, 4);
      } else {
        std::memcpy(row + wx * f->BytesPerPixel, &v, f->BytesPerPixel);
      }
    }
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  if (full) {
    SDL_UpdateWindowSurface(d.window);
  } else {
    const SDL_Rect changed{dx0, dy0, dx1 - dx0, dy1 - dy0};
    SDL_UpdateWindowSurfaceRects(d.window, &changed, 1);
  }
}

void SdlMachine::IdleWait(bool inputWaiting) {
  Impl& d = *impl_;
  d.lastPoll = {};
  Pump();
  if (d.inputSeen || inputWaiting) {
    d.inputSeen = false;
    d.quietPasses = 0;
    return;
  }
  // Two quiet passes in a row: the program has caught up with the input,
  // so wait for the next event: input, the clock's next tick when the
  // program watches the clock, the periodic event when it is due, or the
  // moment a changed picture may be shown.
  if (++d.quietPasses < 2) return;
  const Clock& clock = GetClock();
  int64_t wait = 1'000'000;
  if (TakeClockWatched()) {
    wait = clock.ElapsedAtTick(clock.MonotonicTicks() + 1) - clock.Elapsed();
  } else if (Event().State() == EventState::On) {
    wait = clock.ElapsedAtTick(Event().NextDue()) - clock.Elapsed();
  }
  if (d.presentPending) {
    const auto sincePresent = SteadyClock::now() - d.lastPresent;
    wait = std::min<int64_t>(
        wait, std::chrono::duration_cast<std::chrono::microseconds>(d.refresh - sincePresent).count());
  }
  const int ms = static_cast<int>(std::clamp<int64_t>((wait + 999) / 1000, 1, 1000));
  if (SDL_WaitEventTimeout(nullptr, ms)) d.quietPasses = 0;
  d.lastPoll = {};
  Pump();
}

void SdlMachine::KeyPolled() { ++impl_->keyPolls; }

void SdlMachine::PlayTone(int frequencyHz, double ticks) {
  Impl& d = *impl_;
  if (!d.audioTried) {
    // The sound device is opened at the first tone, so that start-up does
    // not wait for it; without one the program goes on silently.
    d.audioTried = true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
      SDL_AudioSpec want{}, have{};
      want.freq = 44100;
      want.format = AUDIO_S16SYS;
      want.channels = 1;
      want.samples = 512;
      d.audio = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
      if (d.audio != 0) {
        d.audioRate = have.freq;
        SDL_PauseAudioDevice(d.audio, 0);
      }
    }
    if (d.audio == 0) SDL_Log("no sound: %s", SDL_GetError());
  }
  if (d.audio == 0 || frequencyHz <= 0 || ticks <= 0) return;
  const double seconds = ticks * Clock::kTickDenominator / Clock::kTickNumerator;
  const int n = static_cast<int>(seconds * d.audioRate);
  std::vector<int16_t> samples(static_cast<size_t>(n));
  const double half = d.audioRate / (2.0 * frequencyHz);
  for (int i = 0; i < n; ++i) {
    samples[static_cast<size_t>(i)] = static_cast<int16_t>((static_cast<int>(i / half) % 2) ? -6000 : 6000);
  }
  SDL_QueueAudio(d.audio, samples.data(), static_cast<Uint32>(samples.size() * sizeof(int16_t)));
}

}  // namespace platform
