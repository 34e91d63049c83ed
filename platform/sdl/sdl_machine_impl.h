#pragma once
// The parts of the SDL machine that its files share: what it keeps (Impl),
// the presenter thread's side, and the one helper several of them call.
// Included by platform/sdl/*.cpp only.
#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/picture.h"
#include "platform/replay/replay_player.h"
#include "platform/sdl/bench_log.h"
#include "platform/sdl/scaling.h"
#include "platform/sdl/sdl_machine.h"

namespace platform {

using SteadyClock = std::chrono::steady_clock;

// Runs `f` with the process's standard error sent nowhere: the sound
// libraries print pages of diagnostics on a machine without a sound card,
// which is normal and worth one short line at most.
template <typename F>
inline void Quietly(F f) {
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
// program that draws without a pause (a demo) does not wait for the window:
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
  sigset_t endingSignals{};  // SIGHUP, SIGQUIT and the like, blocked and taken at every poll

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
  Rect dest{0, 0, 640, 480};       // where the picture is, in window coordinates
  SDL_Surface* surface = nullptr;  // the window surface, when no renderer is used
  std::vector<Tap> columns, rows;  // what each window column and row shows
  std::vector<int> sharpColumns;   // see Scaling
  Rect shownOut{};                 // where the last present put the picture in the surface
  bool surfaceStale = true;
  bool resend = false;  // the window lost what it showed; the surface still holds it
  uint32_t shownBorder = 0;
  bool wholePixels = false;   // whole-number scales only
  bool messageBoxes = false;  // messages shown in a box too
  bool boxEnded = false;      // an end was asked while a box waited: no more boxes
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

  ShownPicture shown;
  bool inputSeen = false;
  bool pointerKnown = false;    // the system pointer's place has reached the driver
  bool presentPending = false;  // a changed picture waits for the next refresh
  bool inputUnshown = false;    // input arrived since the last present

  BenchLog bench;
  Presenter presenter;

  std::string folder;                  // where the program's files are ("" here)
  std::optional<ReplayPlayer> replay;  // the replay played, if one is
};

}  // namespace platform
