#include "platform/web/web_machine.h"

#include <emscripten.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "platform/cp437.h"
#include "platform/picture.h"

// The page's side (platform/web/page/veska-page.js) keeps a queue of input
// events in Module.veskaEvents, draws what web_present hands it, plays the
// tones and wakes a waiting program when input arrives.

// The JavaScript below is not C++: the formatter leaves it alone.
// clang-format off
// One event: its type (0 when there is none), three numbers and a text.
EM_JS(int, web_take_event, (int* numbers, char* text, int textSize), {
  const q = Module.veskaEvents;
  if (!q || q.length == 0) return 0;
  const e = q.shift();
  HEAP32[numbers >> 2] = e.a | 0;
  HEAP32[(numbers >> 2) + 1] = e.b | 0;
  HEAP32[(numbers >> 2) + 2] = e.c | 0;
  stringToUTF8(e.text || "", text, textSize);
  return e.type;
});

// Sleeps until input arrives or `ms` milliseconds have passed.
EM_ASYNC_JS(void, web_wait, (int ms), {
  if (Module.veskaEvents && Module.veskaEvents.length > 0) return;
  await new Promise(resolve => {
    const done = () => {
      clearTimeout(timer);
      Module.veskaWake = null;
      resolve();
    };
    const timer = setTimeout(done, ms);
    Module.veskaWake = done;
  });
});

// Gives the page a turn without waiting for a timer (timers are clamped),
// telling it how many key polls (TIRMOL's frames) there were so far.
EM_ASYNC_JS(void, web_yield, (double keyPolls), {
  Module.veskaKeyPolls = keyPolls;
  await new Promise(resolve => {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => resolve();
    channel.port2.postMessage(0);
  });
});

EM_JS(double, web_now_ms, (), { return performance.now(); });

// The time of day the page asks for (its ?time=HH:MM:SS), or now.
EM_JS(double, web_local_micros, (), {
  if (Module.veskaStartMicros !== undefined) return Module.veskaStartMicros;
  const d = new Date();
  return ((d.getHours() * 60 + d.getMinutes()) * 60 + d.getSeconds()) * 1e6 + d.getMilliseconds() * 1e3;
});

EM_JS(void, web_present, (const uint32_t* pixels, int width, int height, uint32_t border), {
  Module.veskaPresent(HEAPU8.subarray(pixels, pixels + width * height * 4), width, height, border);
});

EM_JS(void, web_mode, (int width, int height), { Module.veskaMode(width, height); });

EM_JS(void, web_tone, (int hz, double seconds), { Module.veskaTone(hz, seconds); });

EM_JS(void, web_ended, (int status), { Module.veskaEnded(status); });

EM_JS(void, web_store, (const char* name, const char* hex), {
  try {
    localStorage.setItem("veska:" + UTF8ToString(name), UTF8ToString(hex));
  } catch (e) {
  }
});
// clang-format on

namespace platform {

namespace {

constexpr double kRefreshMs = 1000.0 / 60;

// A key the page names as KeyboardEvent.key does, as the PC's key bytes;
// the printable ones come as text.
std::string PcKey(const std::string& name, bool shift, bool ctrl) {
  if (name == "Enter") return OrdinaryKey(kEnter);
  if (name == "Backspace") return OrdinaryKey(kBackspace);
  if (name == "Escape") return OrdinaryKey(kEscape);
  if (name == "Tab") return shift ? ExtendedKey(kScanShiftTab) : OrdinaryKey(kTab);
  const struct {
    const char* name;
    uint8_t scan;
  } extended[] = {{"ArrowUp", kScanUp}, {"ArrowDown", kScanDown}, {"ArrowLeft", kScanLeft}, {"ArrowRight", kScanRight},
                  {"Home", kScanHome},  {"End", kScanEnd},        {"PageUp", kScanPgUp},    {"PageDown", kScanPgDn},
                  {"Insert", kScanIns}, {"Delete", kScanDel},     {"F11", kScanF11},        {"F12", kScanF12}};
  for (const auto& e : extended) {
    if (name == e.name) return ExtendedKey(e.scan);
  }
  if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F') {
    const int n = std::atoi(name.c_str() + 1);
    if (n >= 1 && n <= 10) return ExtendedKey(static_cast<uint8_t>(kScanF1 + n - 1));
  }
  if (ctrl && name.size() == 1) {
    const char c = static_cast<char>(name[0] | 0x20);
    if (c >= 'a' && c <= 'z') return OrdinaryKey(static_cast<uint8_t>(c - 'a' + 1));
  }
  return {};
}

}  // namespace

WebMachine::WebMachine(int64_t startMicros, std::string persistName)
    : Machine(startMicros), persistName_(std::move(persistName)), startMs_(web_now_ms()), lastYieldMs_(startMs_) {
  if (!persistName_.empty()) {
    std::ifstream in(persistName_, std::ios::binary);
    persisted_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  FeedMove(320, 240);
}

int64_t WebMachine::LocalMicrosSinceMidnight() { return static_cast<int64_t>(web_local_micros()); }

void WebMachine::Persist() {
  if (persistName_.empty()) return;
  std::ifstream in(persistName_, std::ios::binary);
  std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (bytes == persisted_) return;
  persisted_ = bytes;
  static const char* kHex = "0123456789abcdef";
  std::string hex;
  for (uint8_t b : bytes) hex += {kHex[b >> 4], kHex[b & 15]};
  web_store(persistName_.c_str(), hex.c_str());
}

void WebMachine::Ended(int status) {
  Persist();
  web_ended(status);
}

void WebMachine::TakeEvents() {
  int numbers[3];
  char text[64];
  while (const int type = web_take_event(numbers, text, sizeof text)) {
    inputSeen_ = true;
    switch (type) {
      case 1: FeedMove(numbers[0], numbers[1]); break;
      case 2:
      case 3:
        FeedMove(numbers[1], numbers[2]);
        FeedButton(numbers[0], type == 2);
        break;
      case 4:
        if (std::string key = PcKey(text, numbers[0] != 0, numbers[1] != 0); !key.empty()) FeedKey(key);
        break;
      case 5:
        for (char c : Utf8ToCp437(text)) FeedKey(std::string(1, c));
        break;
      case 6: RequestQuit(); break;
      default: break;
    }
  }
}

void WebMachine::Pump() {
  const double now = web_now_ms();
  GetClock().SetElapsed(static_cast<int64_t>((now - startMs_) * 1000));
  TakeEvents();
  PresentIfDue(false);
}

void WebMachine::PresentIfDue(bool atOnce) {
  const MouseStatus pointer = Mouse().Peek();
  const bool wide = Mode() == VideoMode::Graphics360x480x256;
  const uint64_t generation = wide ? Screen256().Generation() : Screen16().Generation();
  const bool changed = generation != shownGeneration_ || Mode() != shownMode_ ||
                       Mouse().Visibility() != shownVisibility_ || pointer.x != shownX_ || pointer.y != shownY_;
  presentPending_ = changed;
  const double now = web_now_ms();
  if (!changed || !startedUp_ || (!atOnce && now - lastPresentMs_ < kRefreshMs)) return;
  presentPending_ = false;
  lastPresentMs_ = now;
  shownGeneration_ = generation;
  shownMode_ = Mode();
  shownVisibility_ = Mouse().Visibility();
  shownX_ = pointer.x;
  shownY_ = pointer.y;
  int w = 0, h = 0;
  PictureSize(Mode(), w, h);
  picture_.resize(static_cast<size_t>(w * h));
  const uint32_t border = ComposePicture(*this, pointer, Mouse().Visibility(), 0, h - 1, PixelOrder::kAbgr, picture_);
  web_present(picture_.data(), w, h, border);
}

void WebMachine::ModeChanged() {
  int w = 0, h = 0;
  PictureSize(Mode(), w, h);
  web_mode(w, h);
  shownGeneration_ = ~0ull;
}

void WebMachine::KeyPolled() {
  // The program's first key poll ends its start-up: its complete first
  // picture is shown at once. A program that never idles (TIRMOL) gives
  // the page a turn about once a refresh.
  if (!startedUp_) {
    startedUp_ = true;
    PresentIfDue(true);
  }
  ++keyPolls_;
  const double now = web_now_ms();
  if (now - lastYieldMs_ >= kRefreshMs) {
    lastYieldMs_ = now;
    web_yield(static_cast<double>(keyPolls_));
  }
}

void WebMachine::IdleWait(bool inputWaiting) {
  if (!startedUp_) {
    startedUp_ = true;
    PresentIfDue(true);
  }
  Pump();
  if (inputSeen_ || inputWaiting) {
    inputSeen_ = false;
    quietPasses_ = 0;
    return;
  }
  if (++quietPasses_ < 2) return;
  // Caught up: what input changed is shown now; the file is kept when it
  // changed; then sleep until input, the clock's next tick or due event,
  // or the moment a changed picture may be shown.
  PresentIfDue(true);
  Persist();
  web_wait(IdleWaitMillis());
  quietPasses_ = 0;
  lastYieldMs_ = web_now_ms();
  Pump();
}

void WebMachine::PlayTone(int frequencyHz, double ticks) {
  if (frequencyHz <= 0 || ticks <= 0) return;
  web_tone(frequencyHz, ticks * Clock::kTickDenominator / Clock::kTickNumerator);
}

}  // namespace platform
