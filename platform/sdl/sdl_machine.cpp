#include "platform/sdl/sdl_machine.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/sdl/ending_signals.h"
#if VESKA_HAVE_X11
#include "platform/sdl/message_box.h"
#endif
#include "platform/sdl/sdl_machine_impl.h"
#include "platform/sdl/window_properties.h"

namespace platform {

namespace {

int64_t LocalMicrosSinceMidnight() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  const auto sub = std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count() % 1'000'000;
  return (static_cast<int64_t>(local.tm_hour) * 3600 + local.tm_min * 60 + local.tm_sec) * 1'000'000 + sub;
}

bool Set(const char* variable) {
  const char* v = std::getenv(variable);
  return v && *v;
}

// SDL started on a display that shows something, or false with the reason
// in `error`. `ending` is the signal set blocked before SDL starts.
bool StartSdl(sigset_t& ending, std::string& error) {
  const bool driverNamed = Set("SDL_VIDEODRIVER");
  const char* display = std::getenv("DISPLAY");
  if (!driverNamed && !Set("DISPLAY") && !Set("WAYLAND_DISPLAY")) {
    error = "no display: DISPLAY is not set (start the program inside a graphical session)";
    return false;
  }
  // A hang-up (the terminal closed), SIGQUIT and every other signal that
  // would end the process is taken as a request to end, as SIGINT and
  // SIGTERM are; they are blocked before SDL starts any thread, so that
  // none of them receives one.
  ending = BlockEndingSignals();

  // The window surface is filled by the program itself; an accelerated one
  // would start a whole OpenGL stack for nothing.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // The process keeps the C library's C locale: with a UTF-8 character
  // type, SDL 2.26's event pump reads past the end of a buffer when a key
  // comes whose keysym the keymap lacks (as when a tool or an input method
  // maps one on a spare key code). The titles, which SDL would convert
  // through the locale, go to the window's properties directly instead.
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

// The window, at the size FirstWindowSize gives for the desktop's work area
// (the whole desktop when the window manager names none), and the display's
// refresh period; a renderer only when one is named in SDL_RENDER_DRIVER.
bool OpenWindow(const std::string& title, SDL_Window*& window, SDL_Renderer*& renderer,
                std::chrono::microseconds& refresh, std::string& error) {
  SDL_Rect work{0, 0, 0, 0};
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
    work.w = mode.w;
    work.h = mode.h;
    if (mode.refresh_rate > 0) refresh = std::chrono::microseconds(1'000'000 / mode.refresh_rate);
  }
  if (SDL_Rect usable; SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) work = usable;
  const Rect size = FirstWindowSize(work.w, work.h);
  window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.w, size.h,
                            SDL_WINDOW_RESIZABLE);
  SetWindowTitle(window, title);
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
  sigset_t ending;
  if (!StartSdl(ending, error)) return nullptr;
  const auto initialisedAt = SteadyClock::now();
  std::unique_ptr<SdlMachine> m(new SdlMachine(LocalMicrosSinceMidnight()));
  Impl& d = *m->impl_;
  d.name = name;
  d.endingSignals = ending;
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

void SdlMachine::Report(const std::string& line) { ReportToPlayer(line, line); }

void SdlMachine::ReportToPlayer(const std::string& line, const std::string& shown) {
  Machine::Report(line);
  if (impl_->messageBoxes) ShowMessageBox(shown);
}

void SdlMachine::ShowMessageBox(const std::string& text) {
  // A box over the window, waiting for the player's OK; without a display
  // (it was lost) it fails at once and the line on standard error is all
  // there is. Once the player asked the program to end while a box waited,
  // no box holds it again.
  Impl& d = *impl_;
  if (d.boxEnded) return;
#if VESKA_HAVE_X11
  const MessageBoxEnd end =
      platform::ShowMessageBox({d.name, d.name, text}, X11WindowId(d.window), [this] { return EndAskedDuringBox(); });
  d.boxEnded = end == MessageBoxEnd::kCancelled;
  if (end != MessageBoxEnd::kNotShown) return;
#endif
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, d.name.c_str(), text.c_str(), d.window);
}

bool SdlMachine::EndAskedDuringBox() {
  Impl& d = *impl_;
  bool asked = TakeEndingSignal(d.endingSignals);
  // SIGINT and SIGTERM come as the windowing library's request to end, as
  // the window's close does.
  SDL_PumpEvents();
  SDL_Event e;
  asked = SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_QUIT, SDL_QUIT) > 0 || asked;
  if (asked) RequestQuit();
  return asked;
}

std::string SdlMachine::FilePath(const std::string& name) const {
  return impl_->folder.empty() ? name : impl_->folder + "/" + name;
}

void SdlMachine::PlayReplay(const Replay& replay, const std::string& folder) {
  Impl& d = *impl_;
  d.folder = folder;
  ReplayFrom(replay.header.startMicros, replay.header.game);
  d.replay.emplace(replay);
  d.replay->FeedStart([this](const ScriptLine& line) { FeedLine(line); });
}

bool SdlMachine::Replaying() const { return impl_->replay.has_value(); }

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
  d.shown.Forget();  // show the new mode at the next chance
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

void SdlMachine::Pump() {
  Impl& d = *impl_;
  const auto now = SteadyClock::now();
  // A replay's clock stands at 0 until the program first reads it.
  if (Replaying() && !FirstClockRead()) d.start = now;
  GetClock().SetElapsed(std::chrono::duration_cast<std::chrono::microseconds>(now - d.start).count());
  if (d.replay && d.replay->FeedDue(NowElapsed(), [this](const ScriptLine& line) { FeedLine(line); })) {
    d.inputSeen = d.inputUnshown = true;
  }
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
  if (SDL_WaitEventTimeout(
          nullptr, IdleWaitMillis(std::min(untilRefresh, d.replay ? d.replay->UntilDue(NowElapsed()) : INT64_MAX))))
    CountQuietPassesAfresh();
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

}  // namespace platform
