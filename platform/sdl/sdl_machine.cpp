#include "platform/sdl/sdl_machine.h"

#include <SDL.h>
#include <fcntl.h>
#include <langinfo.h>
#include <unistd.h>

#include <clocale>

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/colour.h"
#include "platform/cp437.h"
#include "platform/picture.h"
#include "platform/sdl/bench_log.h"
#include "platform/sdl/window_properties.h"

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

// Where the picture goes in a window of w x h, centred: as large as fits at
// 4:3 (360x480 is stretched to 4:3), or with `wholePixels` 640x480 by the
// largest whole-number scale that fits. A window smaller than 640x480 (a
// small screen, or a window manager that ignores the minimum size) shows
// it scaled down to fit. Always inside the window; empty when the window
// has no area.
SDL_Rect Placement(bool wide, bool wholePixels, int w, int h) {
  SDL_Rect r{};
  if (w <= 0 || h <= 0) return r;
  const int scale = std::min(w / 640, h / 480);
  if (!wide && wholePixels && scale >= 1) {
    r.w = 640 * scale;
    r.h = 480 * scale;
  } else {
    r.h = std::min(h, w * 3 / 4);
    r.w = r.h * 4 / 3;
  }
  r.x = (w - r.w) / 2;
  r.y = (h - r.h) / 2;
  return r;
}

// The first window pixel, of a picture n pixels wide shown `out` wide, that
// shows anything of picture pixel i (Edge(n) = out).
int Edge(int i, int n, int out) { return static_cast<int>((static_cast<int64_t>(i) * out + n - 1) / n); }
int FirstTouching(int i, int n, int out) { return static_cast<int>(static_cast<int64_t>(i) * out / n); }

// What window pixel k of a picture n pixels wide shown `out` wide shows:
// picture pixel `from`, mixed with `from` + 1 by `next`/256. Enlarged, the
// picture is as if scaled up by the next whole number and smoothed down to
// fit: a window pixel shows each picture pixel it covers by the share it
// covers, so every picture pixel is equally wide and the edges stay sharp
// (only a pixel on an edge mixes two). Scaled down, or `nearest`, each
// window pixel shows the picture pixel under its left edge.
struct Tap {
  int from = 0;
  int next = 0;
};
std::vector<Tap> Taps(int n, int out, bool nearest) {
  std::vector<Tap> taps(static_cast<size_t>(std::max(out, 0)));
  for (int k = 0; k < out; ++k) {
    const int64_t begin = static_cast<int64_t>(k) * n, end = begin + n;  // in 1/out of a picture pixel
    Tap& t = taps[static_cast<size_t>(k)];
    t.from = static_cast<int>(begin / out);
    const int64_t edge = (t.from + 1) * static_cast<int64_t>(out);
    if (!nearest && out >= n && end > edge) t.next = static_cast<int>((end - edge) * 256 / n);
  }
  return taps;
}

uint32_t Mix(uint32_t a, uint32_t b, int next) {
  if (next == 0 || a == b) return a;
  uint32_t c = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const int x = static_cast<int>((a >> shift) & 0xFF), y = static_cast<int>((b >> shift) & 0xFF);
    c |= static_cast<uint32_t>((x * (256 - next) + y * next) >> 8) << shift;
  }
  return c | 0xFF000000u;
}

// Window titles arrive in UTF-8 and the windowing library converts them
// through the C library's character type: under the C locale the "—" of a
// title would not survive. The environment's own is taken, or C.UTF-8 when
// that is not UTF-8 (LANG=C, or a locale that is not installed).
void UseUtf8ForTitles() {
  const char* set = std::setlocale(LC_CTYPE, "");
  if (set && std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0) return;
  if (!std::setlocale(LC_CTYPE, "C.UTF-8")) std::setlocale(LC_CTYPE, "C.utf8");
}

// Runs `f` with the process's standard error sent nowhere: the sound
// libraries print pages of diagnostics on a machine without a sound card,
// which is normal and worth one short line at most.
template <typename F>
void Quietly(F f) {
  std::fflush(stderr);
  const int saved = dup(2);
  const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (saved >= 0 && nowhere >= 0) dup2(nowhere, 2);
  f();
  std::fflush(stderr);
  if (saved >= 0) {
    dup2(saved, 2);
    close(saved);
  }
  if (nowhere >= 0) close(nowhere);
}

bool Set(const char* variable) {
  const char* v = std::getenv(variable);
  return v && *v;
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

// A rectangle of pixels, from x0, y0 to x1, y1 (corners included, or
// excluded at x1, y1 where a caller says so).
struct Box {
  int x0, y0, x1, y1;
};

// The smallest box of screen pixels in rows rowFrom..rowTo where the next
// picture differs from the shown one; y1 is -1 when no pixel differs.
Box ChangedBox(const std::vector<uint32_t>& frame, const std::vector<uint32_t>& next, int sw, int sh, int rowFrom,
               int rowTo) {
  Box box{sw, sh, -1, -1};
  for (int y = rowFrom; y <= rowTo; ++y) {
    const uint32_t* a = &frame[static_cast<size_t>(y * sw)];
    const uint32_t* b = &next[static_cast<size_t>(y * sw)];
    if (std::equal(a, a + sw, b)) continue;
    int l = 0, r = sw - 1;
    while (a[l] == b[l]) ++l;
    while (a[r] == b[r]) --r;
    box.x0 = std::min(box.x0, l);
    box.x1 = std::max(box.x1, r);
    box.y0 = std::min(box.y0, y);
    box.y1 = y;
  }
  return box;
}

// The rows of the screen a present brings: all of it is sw x sh, and rows
// rowFrom..rowTo were composed since the last present.
struct Screen {
  int sw, sh, rowFrom, rowTo;
};

// Makes the next picture the shown one and returns the screen rectangle
// that changed (y1 < 0 when nothing did). A whole new picture shown in full
// is swapped in, and the memory of the last becomes where the next is
// composed; otherwise only the rows composed since the last present can
// differ (a stale `next` is composed whole).
Box TakeNextPicture(std::vector<uint32_t>& frame, std::vector<uint32_t>& next, bool& nextStale, const Screen& s,
                    bool full) {
  Box box{0, 0, s.sw - 1, s.sh - 1};
  const bool whole = s.rowFrom == 0 && s.rowTo == s.sh - 1;
  if (full && whole) {
    frame.swap(next);
    nextStale = true;
    return box;
  }
  if (!full) box = ChangedBox(frame, next, s.sw, s.sh, s.rowFrom, s.rowTo);
  if (whole) nextStale = false;
  if (box.y1 < 0) return box;
  for (int y = box.y0; y <= box.y1; ++y) {
    std::copy(&next[static_cast<size_t>(y * s.sw + box.x0)], &next[static_cast<size_t>(y * s.sw + box.x1)] + 1,
              &frame[static_cast<size_t>(y * s.sw + box.x0)]);
  }
  return box;
}

// A picture colour (0xAARRGGBB) in the surface's own pixel format.
uint32_t MapArgb(const SDL_PixelFormat* f, uint32_t argb) {
  return SDL_MapRGB(f, static_cast<uint8_t>(argb >> 16), static_cast<uint8_t>(argb >> 8), static_cast<uint8_t>(argb));
}

// The shown picture and how it is stretched over the window: which screen
// pixels each window column and row mixes, and where the picture lies;
// `sharpColumns`, when no column mixes two, the screen column of each.
struct Scaling {
  const std::vector<uint32_t>& frame;
  int sw;
  const std::vector<Tap>& columns;
  const std::vector<Tap>& rows;
  const std::vector<int>& sharpColumns;
  SDL_Rect out;
};

// The screen column each window column shows, when none mixes two (whole
// scales, or whole pixels); otherwise nothing.
std::vector<int> SharpColumns(const std::vector<Tap>& columns) {
  std::vector<int> from;
  if (std::any_of(columns.begin(), columns.end(), [](const Tap& t) { return t.next != 0; })) return from;
  from.reserve(columns.size());
  for (const Tap& t : columns) from.push_back(t.from);
  return from;
}

// Fills the window outside the picture at `out` with `colour`.
void FillBorder(SDL_Surface* surface, const SDL_Rect& out, uint32_t colour) {
  const int right = out.x + out.w, bottom = out.y + out.h;
  const SDL_Rect sides[] = {{0, 0, surface->w, out.y},
                            {0, bottom, surface->w, surface->h - bottom},
                            {0, out.y, out.x, out.h},
                            {right, out.y, surface->w - right, out.h}};
  for (const SDL_Rect& r : sides) {
    if (r.w > 0 && r.h > 0) SDL_FillRect(surface, &r, colour);
  }
}

// Writes the window pixels in `window` (x1, y1 excluded) of a locked
// surface from the shown picture, each one the mix of the screen pixels its
// column and row show.
void PaintScaled(SDL_Surface* surface, const Scaling& s, const Box& window) {
  const SDL_PixelFormat* f = surface->format;
  const bool direct = f->BytesPerPixel == 4 && MapArgb(f, 0xFF123456u) == (0x123456u | (f->Amask & 0xFF000000u));
  const size_t bpp = f->BytesPerPixel;
  const uint32_t alpha = f->Amask & 0xFF000000u;
  const int dx0 = window.x0, dx1 = window.x1;
  Tap above{};
  for (int wy = window.y0; wy < window.y1; ++wy) {
    const Tap ty = s.rows[static_cast<size_t>(wy - s.out.y)];
    auto* row = reinterpret_cast<uint8_t*>(surface->pixels) + static_cast<ptrdiff_t>(wy) * surface->pitch;
    if (wy > window.y0 && ty.from == above.from && ty.next == above.next) {
      // The same screen rows, mixed the same, as the window row above: a
      // copy of that row.
      std::memcpy(row + dx0 * bpp, row - surface->pitch + dx0 * bpp, static_cast<size_t>(dx1 - dx0) * bpp);
      continue;
    }
    above = ty;
    const uint32_t* src = &s.frame[static_cast<size_t>(ty.from * s.sw)];
    if (direct && !ty.next && !s.sharpColumns.empty()) {
      // One screen row, no pixel mixed: a word from a screen pixel each.
      const int* from = s.sharpColumns.data() - s.out.x;
      for (int wx = dx0; wx < dx1; ++wx) {
        const uint32_t v = (src[from[wx]] & 0xFFFFFFu) | alpha;
        std::memcpy(row + wx * 4, &v, 4);
      }
      continue;
    }
    const uint32_t* below = ty.next ? src + s.sw : src;
    for (int wx = dx0; wx < dx1; ++wx) {
      const Tap tx = s.columns[static_cast<size_t>(wx - s.out.x)];
      uint32_t c = Mix(src[tx.from], src[tx.from + (tx.next ? 1 : 0)], tx.next);
      if (ty.next) c = Mix(c, Mix(below[tx.from], below[tx.from + (tx.next ? 1 : 0)], tx.next), ty.next);
      if (direct) {
        // 32-bit pixels in the picture's own order: one word each.
        const uint32_t v = (c & 0xFFFFFFu) | alpha;
        std::memcpy(row + wx * 4, &v, 4);
      } else {
        const uint32_t v = MapArgb(f, c);
        std::memcpy(row + wx * bpp, &v, bpp);
      }
    }
  }
}

}  // namespace

// What the process-exit hook needs: the machine while it lives. Handed to
// on_exit and never freed, since the hook runs after the machine is gone
// when the program ends normally.
struct SdlMachine::ExitGuard {
  SdlMachine* machine = nullptr;
};

// One present to the window surface: the picture composed in `next`, rows
// rowFrom..rowTo of it new, with its border colour; `stale` when the whole
// window must be painted again, `resend` when the window lost what it
// showed.
struct SdlMachine::SurfacePresent {
  bool wide = false;
  uint32_t border = 0;
  int rowFrom = 0, rowTo = 0;
  bool stale = false, resend = false, wholePixels = false;
};

// The 256-colour picture is shown from a thread of its own, so that a
// program that draws without a pause (TIRMOL) does not wait for the window:
// at each refresh it hands over a copy of its screen and palette and draws
// on while the thread composes, scales and sends it. While the thread is
// busy, only it touches the shown picture, the window surface and the
// scaling; the program's thread hands over the next one when it is done.
struct SdlMachine::Presenter {
  std::thread thread;
  std::mutex lock;
  std::condition_variable wake, done;
  bool busy = false, stop = false;
  std::vector<uint8_t> pixels;
  std::array<uint32_t, 256> colours{};
  SurfacePresent job;
};

struct SdlMachine::Impl {
  std::string name;  // the program's, for its messages
  ExitGuard* exitGuard = nullptr;
  sigset_t hangUp{};  // SIGHUP, blocked and taken at every poll

  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  int textureW = 0, textureH = 0;
  SDL_AudioDeviceID audio = 0;
  bool audioTried = false;
  int audioRate = 44100;
  std::vector<uint32_t> frame, next;  // shown and next picture, in window colours
  // `next` holds in some rows what was shown before the last one (the two
  // were swapped): the next picture is composed whole.
  bool nextStale = true;
  SDL_Rect dest{0, 0, 640, 480};   // where the picture is, in window coordinates
  SDL_Surface* surface = nullptr;  // the window surface, when no renderer is used
  std::vector<Tap> columns, rows;  // what each window column and row shows
  std::vector<int> sharpColumns;   // see Scaling
  SDL_Rect shownOut{};             // where the last present put the picture in the surface
  bool surfaceStale = true;
  bool resend = false;  // the window lost what it showed; the surface still holds it
  uint32_t shownBorder = 0;
  bool wholePixels = false;   // whole-number scales only
  bool messageBoxes = false;  // messages shown in a box too
  bool pointerInside = true;  // the system pointer is over the window
  bool maximisedBeforeFull = false;
  // What the window tells the desktop but the first picture does not need,
  // given to it right after the first present: the title for older
  // clients, the icon (width, height, pixels) and the minimum size.
  bool shownOnce = false;
  std::string title;
  int iconW = 0, iconH = 0;
  std::vector<uint32_t> icon;

  SteadyClock::time_point start = SteadyClock::now();
  SteadyClock::time_point lastPoll{};
  SteadyClock::time_point lastPresent{};
  std::chrono::microseconds refresh{16667};

  uint64_t shownGeneration = ~0ull;
  int shownX = -1, shownY = -1, shownVisibility = 1;
  VideoMode shownMode = VideoMode::Text80x25;
  bool inputSeen = false;
  bool pointerKnown = false;    // the system pointer's place has reached the driver
  bool presentPending = false;  // a changed picture waits for the next refresh
  bool inputUnshown = false;    // input arrived since the last present

  BenchLog bench;
  Presenter presenter;

  std::string folder;  // where the program's files are ("" here)
};

namespace {

// SDL started on a display that shows something, or false with the reason
// in `error`. `hangUp` is the signal set blocked before SDL starts.
bool StartSdl(sigset_t& hangUp, std::string& error) {
  const bool driverNamed = Set("SDL_VIDEODRIVER");
  const char* display = std::getenv("DISPLAY");
  if (!driverNamed && !Set("DISPLAY") && !Set("WAYLAND_DISPLAY")) {
    error = "no display: DISPLAY is not set (start the program inside a graphical session)";
    return false;
  }
  // A hang-up (the terminal closed) is taken as a request to end, as SIGINT
  // and SIGTERM are; it is blocked before SDL starts any thread, so that
  // none of them receives it.
  sigemptyset(&hangUp);
  sigaddset(&hangUp, SIGHUP);
  pthread_sigmask(SIG_BLOCK, &hangUp, nullptr);

  // The window surface is filled by the program itself; an accelerated one
  // would start a whole OpenGL stack for nothing.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  UseUtf8ForTitles();
  const std::string where = std::string(" (DISPLAY=") + (display ? display : "") + ")";
  // The display libraries it tries print their own complaints (a missing
  // XDG_RUNTIME_DIR, say); the one line below says what matters.
  int initialised = -1;
  Quietly([&initialised] { initialised = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS); });
  if (initialised != 0) {
    error = "cannot open the display" + where + ": " + SDL_GetError();
    return false;
  }
  // With no display to talk to, SDL falls back to drivers that show
  // nothing; those are only for when someone names them on purpose.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driverNamed && driver &&
      (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0 ||
       std::strcmp(driver, "evdev") == 0)) {
    SDL_Quit();
    error = "cannot open the display" + where + ": no X server or Wayland compositor answers";
    return false;
  }
  return true;
}

// The window, at the largest whole scale the desktop has room for (at most
// 2, or 3 on a 4K desktop), and the display's refresh period; a renderer only
// when one is named in SDL_RENDER_DRIVER.
bool OpenWindow(const std::string& title, SDL_Window*& window, SDL_Renderer*& renderer,
                std::chrono::microseconds& refresh, std::string& error) {
  int scale = 1;
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
    const int fit = std::max(1, std::min(mode.w / 640, (mode.h - 64) / 480));
    scale = mode.w >= 3840 ? std::min(fit, 3) : std::min(fit, 2);
    if (mode.refresh_rate > 0) refresh = std::chrono::microseconds(1'000'000 / mode.refresh_rate);
  }
  window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640 * scale, 480 * scale,
                            SDL_WINDOW_RESIZABLE);
  // Without a renderer the picture goes straight to the window surface,
  // sending only what changed.
  const bool rendererNamed = Set("SDL_RENDER_DRIVER");
  if (window && rendererNamed) renderer = SDL_CreateRenderer(window, -1, 0);
  if (!window || (rendererNamed && !renderer)) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  return true;
}

}  // namespace

SdlMachine::SdlMachine(int64_t startMicros) : Machine(startMicros), impl_(std::make_unique<Impl>()) {}

std::unique_ptr<SdlMachine> SdlMachine::Create(const std::string& name, const std::string& title,
                                               const WindowOptions& options, std::string& error) {
  const auto entered = SteadyClock::now();
  sigset_t hangUp;
  if (!StartSdl(hangUp, error)) return nullptr;
  const auto initialisedAt = SteadyClock::now();
  std::unique_ptr<SdlMachine> m(new SdlMachine(LocalMicrosSinceMidnight()));
  Impl& d = *m->impl_;
  d.name = name;
  d.hangUp = hangUp;
  d.wholePixels = options.wholePixels;
  d.messageBoxes = options.messageBoxes;
  if (!OpenWindow(title, d.window, d.renderer, d.refresh, error)) return nullptr;
  d.title = title;
  const auto windowAt = SteadyClock::now();
  SDL_ShowCursor(SDL_DISABLE);
  SDL_StartTextInput();

  // Should the windowing library end the process from inside a call (the
  // display connection lost, the window destroyed by another client), the
  // program's last words still run.
  d.exitGuard = new ExitGuard{m.get()};
  on_exit(&SdlMachine::AtProcessExit, d.exitGuard);

  d.bench.Mark("machine", entered);
  d.bench.Mark("sdl-init", initialisedAt);
  d.bench.Mark("window", windowAt);
  d.bench.Open();
  m->ModeChanged();
  // A freshly reset mouse driver has its pointer in the middle of the
  // screen; the system pointer's place takes over when it enters or moves.
  m->FeedMove(320, 240);
  return m;
}

void SdlMachine::AtProcessExit(int, void* guard) {
  SdlMachine* m = static_cast<ExitGuard*>(guard)->machine;
  if (m) m->RunAbruptEnd();
}

SdlMachine::~SdlMachine() {
  Impl& d = *impl_;
  if (d.presenter.thread.joinable()) {
    {
      std::lock_guard<std::mutex> hold(d.presenter.lock);
      d.presenter.stop = true;
    }
    d.presenter.wake.notify_one();
    d.presenter.thread.join();
  }
  if (d.exitGuard) d.exitGuard->machine = nullptr;
  d.bench.Close(SteadyClock::now() - d.start);
  if (d.audio) SDL_CloseAudioDevice(d.audio);
  if (d.texture) SDL_DestroyTexture(d.texture);
  if (d.renderer) SDL_DestroyRenderer(d.renderer);
  if (d.window) SDL_DestroyWindow(d.window);
  SDL_Quit();
}

void SdlMachine::SetIcon(int width, int height, const std::vector<uint32_t>& argb) {
  Impl& d = *impl_;
  if (d.shownOnce) {
    SetWindowIcons(d.window, width, height, argb);
    return;
  }
  d.iconW = width;
  d.iconH = height;
  d.icon = argb;
}

void SdlMachine::AfterFirstPicture() {
  // The window's title for older clients, minimum size and icon, and the
  // memory of the picture composed next (the one composed first is on the
  // screen now).
  Impl& d = *impl_;
  WaitForPresenter();
  d.shownOnce = true;
  SetWindowTitleForOlderClients(d.window, d.title);
  SDL_SetWindowMinimumSize(d.window, 640, 480);
  if (!d.icon.empty()) SetWindowIcons(d.window, d.iconW, d.iconH, d.icon);
  d.icon = {};
  d.next.resize(static_cast<size_t>(d.textureW * d.textureH));
}

void SdlMachine::Report(const std::string& line) {
  Machine::Report(line);
  // A box over the window, waiting for the player's OK; without a display
  // (it was lost) it fails at once and the line above is all there is.
  Impl& d = *impl_;
  if (d.messageBoxes) SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, d.name.c_str(), line.c_str(), d.window);
}

std::string SdlMachine::FilePath(const std::string& name) const {
  return impl_->folder.empty() ? name : impl_->folder + "/" + name;
}

void SdlMachine::PlayReplay(const Replay& replay, const std::string& folder) {
  impl_->folder = folder;
  StartReplay(replay);
}

void SdlMachine::ModeChanged() {
  Impl& d = *impl_;
  WaitForPresenter();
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
    // The shown picture's memory comes with the first picture of the mode,
    // which is composed whole and then swapped in.
    d.frame.clear();
    d.next.assign(static_cast<size_t>(w * h), 0xFF000000u);
    d.nextStale = true;
    d.columns.clear();  // worked out again for the new width
  }
  d.surfaceStale = true;
  d.shownGeneration = ~0ull;  // show the new mode at the next chance
  PlacePicture();
}

void SdlMachine::PlacePicture() {
  // Where the picture is in window coordinates, for the mouse: known from
  // the start, before anything is shown. Renderer output may be in pixels
  // of another size than window coordinates (high-density screens).
  Impl& d = *impl_;
  int ww = 0, wh = 0;
  SDL_GetWindowSize(d.window, &ww, &wh);
  d.dest = Placement(Mode() == VideoMode::Graphics360x480x256, d.wholePixels, ww, wh);
}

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
  const timespec now{};
  if (sigtimedwait(&d.hangUp, nullptr, &now) == SIGHUP) RequestQuit();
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
    d.shownGeneration = ~0ull;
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
  d.shownGeneration = ~0ull;
  d.surfaceStale = true;
}

void SdlMachine::Pump() {
  Impl& d = *impl_;
  const auto now = SteadyClock::now();
  // A replay's clock stands at 0 until the program first reads it.
  if (Replaying() && !FirstClockRead()) d.start = now;
  GetClock().SetElapsed(std::chrono::duration_cast<std::chrono::microseconds>(now - d.start).count());
  if (Replaying() && FeedDueReplay()) d.inputSeen = d.inputUnshown = true;
  // Events are taken at most every 2 ms (a program that never idles would
  // spend its time asking); the picture is checked at every pump, so that
  // it is shown at the display's refresh. None are taken before the first
  // picture: the window's first events (shown, exposed, focused) cost
  // round trips to the display and change nothing in it, and input waits
  // in the queue until then.
  if (d.shownOnce && now - d.lastPoll >= std::chrono::milliseconds(2)) {
    d.lastPoll = now;
    PollEvents();
  }
  PresentIfDue(now, false);
}

void SdlMachine::PresentIfDue(SteadyClock::time_point now, bool atOnce) {
  // Show the picture when it changed, at most once per display refresh,
  // unless `atOnce`. Nothing is shown before the program has finished its
  // start-up: the first picture is the complete one.
  Impl& d = *impl_;
  const bool wide = Mode() == VideoMode::Graphics360x480x256;
  const MouseStatus pointer = Mouse().Peek();
  const uint64_t generation = wide ? Screen256().Generation() : Screen16().Generation();
  const int visibility = d.pointerInside ? Mouse().Visibility() : -1;
  const bool pictureChanged =
      generation != d.shownGeneration || Mode() != d.shownMode || visibility != d.shownVisibility;
  const bool changed = pictureChanged || pointer.x != d.shownX || pointer.y != d.shownY || d.resend;
  d.presentPending = changed;
  const std::chrono::duration<double, std::milli> sinceLast = now - d.lastPresent, refresh = d.refresh;
  if (!MayPresent(changed, sinceLast.count(), refresh.count(), atOnce)) return;
  const bool handedOver = wide && !d.renderer;
  if (handedOver && PresenterBusy()) return;  // shown as soon as the last one is
  const int oldX = d.shownX, oldY = d.shownY;
  d.presentPending = false;
  d.inputUnshown = false;
  d.lastPresent = now;
  d.shownGeneration = generation;
  d.shownMode = Mode();
  d.shownVisibility = visibility;
  d.shownX = pointer.x;
  d.shownY = pointer.y;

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
  const SDL_Rect out = Placement(wide, d.wholePixels, w, h);
  SDL_SetRenderDrawColor(d.renderer, static_cast<uint8_t>(border >> 16), static_cast<uint8_t>(border >> 8),
                         static_cast<uint8_t>(border), 255);
  SDL_RenderClear(d.renderer);
  if (out.w > 0) SDL_RenderCopy(d.renderer, d.texture, nullptr, &out);
  SDL_RenderPresent(d.renderer);
  // Mouse coordinates are in window units, which may differ from pixels.
  int ww = 0, wh = 0;
  SDL_GetWindowSize(d.window, &ww, &wh);
  d.dest = SDL_Rect{out.x * ww / std::max(w, 1), out.y * wh / std::max(h, 1), out.w * ww / std::max(w, 1),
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
  const SDL_Rect out = Placement(p.wide, p.wholePixels, surface->w, surface->h);
  const SDL_Rect& was = d.shownOut;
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
  PaintScaled(surface, scaling, Box{dx0, dy0, dx1, dy1});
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

void SdlMachine::IdleWait(bool inputWaiting) {
  Impl& d = *impl_;
  EndOfStartUp();
  d.lastPoll = {};
  Pump();
  const bool input = d.inputSeen || inputWaiting;
  d.inputSeen = false;
  // Caught up: what the input changed is shown now rather than at the next
  // refresh; then wait for the next event: input, the clock's next tick
  // when the program watches the clock, the periodic event when it is due,
  // or the moment a changed picture (the clock's) may be shown.
  if (!CaughtUp(input)) return;
  if (d.inputUnshown && d.presentPending) PresentIfDue(SteadyClock::now(), true);
  int64_t untilRefresh = INT64_MAX;
  if (d.presentPending) {
    untilRefresh =
        std::chrono::duration_cast<std::chrono::microseconds>(d.refresh - (SteadyClock::now() - d.lastPresent)).count();
  }
  if (SDL_WaitEventTimeout(nullptr, IdleWaitMillis(std::min(untilRefresh, UntilReplayDue())))) CountQuietPassesAfresh();
  d.lastPoll = {};
  Pump();
}

void SdlMachine::EndOfStartUp() {
  // The program's first poll of the keyboard or first idle ends its
  // start-up: its first complete picture is shown at once.
  if (!EndStartUp()) return;
  Impl& d = *impl_;
  d.bench.Mark("program-ready");
  // Where the system pointer is, as its first events would tell.
  if (!d.pointerKnown) PointerFromSystem();
  PresentIfDue(SteadyClock::now(), true);
  AfterFirstPicture();
}

void SdlMachine::KeyPolled() {
  impl_->bench.KeyPolled();
  EndOfStartUp();
}

void SdlMachine::PlayTone(int frequencyHz, double ticks) {
  Impl& d = *impl_;
  if (!d.audioTried) {
    // The sound device is opened at the first tone, so that start-up does
    // not wait for it; without one the program goes on silently.
    d.audioTried = true;
    Quietly([&d] {
      if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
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
    });
    if (d.audio == 0) Machine::Report(d.name + ": no sound device, so no sound");  // not worth a box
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
