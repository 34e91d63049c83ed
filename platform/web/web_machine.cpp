#include "platform/web/web_machine.h"

#include <emscripten.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>

#include "platform/cp437.h"
#include "platform/picture.h"
#include "platform/web/web_storage.h"
#include "platform/web/whole_file.h"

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
    const timer = setTimeout(() => {
      Module.veskaWake = null;
      resolve();
    }, ms);
    Module.veskaWake = () => {
      clearTimeout(timer);
      Module.veskaWake = null;
      resolve();
    };
  });
});

// Gives the page a turn without waiting for a timer (timers are clamped),
// telling it how many key polls (a demo's frames) there were so far.
EM_ASYNC_JS(void, web_yield, (double keyPolls), {
  Module.veskaKeyPolls = keyPolls;
  await new Promise(resolve => {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => resolve();
    channel.port2.postMessage(0);
  });
});

// Calls veska_slice(machine) again after the page has had a turn, and
// tells it how many key polls (a demo's frames) there were so far.
EM_JS(void, web_next_slice, (void* machine, double keyPolls), {
  Module.veskaKeyPolls = keyPolls;
  if (!Module.veskaSlices) {
    Module.veskaSlices = new MessageChannel();
    Module.veskaSlices.port1.onmessage = e => Module._veska_slice(e.data);
  }
  Module.veskaSlices.port2.postMessage(machine);
});

EM_JS(double, web_now_ms, (), { return performance.now(); });

// Today's date by the page's clock, as YYYY-MM-DD: straight from the
// browser, since the C library's local time first works out the time
// zone's names, a millisecond of the start-up.
EM_JS(void, web_local_date, (char* out, int size), {
  const d = new Date();
  const two = n => String(n).padStart(2, "0");
  stringToUTF8(d.getFullYear() + "-" + two(d.getMonth() + 1) + "-" + two(d.getDate()), out, size);
});

// The time of day the page asks for (its ?time=HH:MM:SS), or now.
EM_JS(double, web_local_micros, (), {
  if (Module.veskaStartMicros !== undefined) return Module.veskaStartMicros;
  const d = new Date();
  return ((d.getHours() * 60 + d.getMinutes()) * 60 + d.getSeconds()) * 1e6 + d.getMilliseconds() * 1e3;
});

// Rows `top` to `bottom` of the picture changed (none when top > bottom);
// `rows` holds them.
EM_JS(void, web_present, (const uint32_t* rows, int width, int height, int top, int bottom, uint32_t border), {
  const n = Math.max(0, bottom - top + 1) * width * 4;
  Module.veskaPresent(HEAPU8.subarray(rows, rows + n), width, height, top, bottom, border);
});

EM_JS(void, web_mode, (int width, int height), { Module.veskaMode(width, height); });

EM_JS(void, web_tone, (int hz, double seconds), { Module.veskaTone(hz, seconds); });

EM_JS(void, web_ended, (int status), { Module.veskaEnded(status); });

// Where the page should look and what its text field should hold
// (numbers: see WebMachine::ShowFocus).
EM_JS(void, web_focus, (const int* numbers, int count, const char* text), {
  if (Module.veskaFocus) Module.veskaFocus(Array.from(HEAP32.subarray(numbers >> 2, (numbers >> 2) + count)),
                                           UTF8ToString(text));
});
// clang-format on

extern "C" EMSCRIPTEN_KEEPALIVE void veska_slice(void* machine) {
  static_cast<platform::WebMachine*>(machine)->Slice();
}

namespace platform {

namespace {

constexpr double kRefreshMs = 1000.0 / 60;
// A program that never idles (a demo) runs in slices this long: half a
// refresh, so that no task of the page's is long enough to keep a tap
// waiting (a slower phone takes several times as long for each).
constexpr double kSliceMs = kRefreshMs / 2;
// Within a slice the clock is read about this often (see PumpInSlice),
// after at most this many key polls.
constexpr double kClockEveryMs = 0.5;
constexpr int kMostPollsPerClock = 4096;
// Keys the page sent that the keyboard buffer has no room for yet wait
// here, up to this many.
constexpr size_t kMostWaitingKeys = 256;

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
  char date[16];
  web_local_date(date, sizeof date);
  SetRunInfo({"", "", date});
  FeedMove(320, 240);
}

int64_t WebMachine::LocalMicrosSinceMidnight() { return static_cast<int64_t>(web_local_micros()); }

std::vector<uint8_t> WebMachine::KeptBytes() const { return ReadWholeFile(persistName_); }

void WebMachine::KeepAlso(const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    bool readable = true;
    alsoKept_.emplace_back(name, web_storage::Load(name, readable).value_or(std::vector<uint8_t>{}));
    // None kept: no file. The machine reads a missing file as an empty one,
    // and the game creates it when it keeps a replay.
    if (!alsoKept_.back().second.empty()) WriteWholeFile(name, alsoKept_.back().second);
  }
}

void WebMachine::PlayReplay(const Replay& replay) {
  folder_ = "/replay";
  ::mkdir(folder_.c_str(), 0755);
  bool readable = true;
  if (auto stored = web_storage::Load(persistName_, readable)) WriteWholeFile(FilePath(persistName_), *stored);
  ReplayFrom(replay.header.startMicros, replay.header.game);
  replay_.emplace(replay);
  replay_->FeedStart([this](const ScriptLine& line) { FeedLine(line); });
}

std::string WebMachine::FilePath(const std::string& name) const {
  return folder_.empty() ? name : folder_ + "/" + name;
}

void WebMachine::Persist() {
  persistDue_ = false;
  // A replay's files are a scratch copy: nothing of them is kept.
  if (persistName_.empty() || Replaying()) return;
  // When the browser refuses them, the page says so and the next wait
  // tries again.
  for (auto& [name, kept] : alsoKept_) {
    const std::vector<uint8_t> bytes = ReadWholeFile(name);
    if (bytes.empty() || bytes == kept) continue;
    if (web_storage::Store(name, bytes)) {
      kept = bytes;
    } else {
      persistDue_ = true;
    }
  }
  const std::vector<uint8_t> bytes = KeptBytes();
  if (bytes == persisted_) return;
  if (web_storage::Store(persistName_, bytes)) {
    persisted_ = bytes;
  } else {
    persistDue_ = true;
  }
}

std::optional<std::vector<uint8_t>> WebMachine::TakeStored() {
  if (persistName_.empty()) return std::nullopt;
  bool readable = true;
  auto stored = web_storage::Load(persistName_, readable);
  if (!readable && !unreadableReported_) {
    unreadableReported_ = true;
    Report("the stored " + persistName_ + " is not one this page wrote: it is not used");
  }
  if (!stored) {
    provisional_.reset();
    return std::nullopt;
  }
  persisted_ = *stored;
  // What a save for leaving stored stands for the file it read, as long as
  // nobody stored anything else since.
  if (provisional_ && *stored == provisional_->written) {
    *stored = provisional_->before;
  } else {
    provisional_.reset();
  }
  lastRead_ = *stored;
  WriteWholeFile(persistName_, *stored);
  return stored;
}

void WebMachine::SaveForLeaving(const std::function<void()>& save) {
  if (persistName_.empty()) return;
  lastRead_ = KeptBytes();
  save();
  savePending_ = false;
  Persist();
  if (KeptBytes() == persisted_) provisional_ = Provisional{lastRead_, persisted_};
}

bool WebMachine::OpenFile(File& file, const std::string& path) {
  // Files change only through the program's opening them: the next wait
  // keeps what changed.
  persistDue_ = true;
  if (!persistName_.empty() && path == persistName_) {
    TakeStored();
    savePending_ = true;
  }
  return Machine::OpenFile(file, path);
}

bool WebMachine::ReplaceFile(const std::string& path, const std::string& bytes, std::string& error) {
  persistDue_ = true;
  return Machine::ReplaceFile(path, bytes, error);
}

void WebMachine::PersistAfterSave() {
  // The program's first call after opening the kept file comes after its
  // save: the bytes reach the storage then, before another tab's can be
  // taken in.
  if (!savePending_) return;
  savePending_ = false;
  Persist();
  provisional_.reset();
}

void WebMachine::Ended(int status) {
  Persist();
  web_ended(status);
}

namespace {
// The events the page queues, by type (VeskaEvents in veska-page.js).
enum PageEvent : int {
  kMove = 1,
  kPress = 2,
  kRelease = 3,
  kKey = 4,
  kText = 5,
  kQuit = 6,
  kFieldEdited = 7,
  kCancelPress = 8,
  kPointerShown = 9,  // a: 1 when the pointer is drawn (a mouse or a pen), 0 when not (a finger)
};
}  // namespace

void WebMachine::CancelPress() {
  // Let go where it does nothing: where the press began when that was on
  // the window's grab area (the window is dropped there), else in a screen
  // corner the window leaves free.
  const PageFocus f = focus_ ? focus_() : PageFocus{};
  int x = lastPressX_, y = lastPressY_;
  const PageRect& g = f.grab;
  if (!(g.left <= x && x <= g.right && g.top <= y && y <= g.bottom)) {
    int w = 0, h = 0;
    PictureSize(Mode(), w, h);
    x = f.window.left == 0 && f.window.right >= f.window.left ? w - 1 : 0;
    y = 0;
  }
  FeedMove(x, y);
  FeedButton(kLeft, false);
}

void WebMachine::TakeEvents() {
  int numbers[3];
  char text[64];
  while (const int type = web_take_event(numbers, text, sizeof text)) {
    if (type == kPointerShown) {
      // Only whether the page draws the pointer: the program's pointer is
      // as it was.
      pointerDrawn_ = numbers[0] != 0;
      continue;
    }
    if (Replaying()) {
      // The replay is the input; Escape and leaving end it.
      if (type == kQuit || (type == kKey && std::string(text) == "Escape")) RequestQuit();
      continue;
    }
    inputSeen_ = true;
    switch (type) {
      case kMove: FeedMove(numbers[0], numbers[1]); break;
      case kPress:
      case kRelease:
        FeedMove(numbers[1], numbers[2]);
        FeedButton(numbers[0], type == kPress);
        if (type == kPress && numbers[0] == kLeft) {
          lastPressX_ = numbers[1];
          lastPressY_ = numbers[2];
        }
        break;
      case kKey:
        if (std::string key = PcKey(text, numbers[0] != 0, numbers[1] != 0); !key.empty()) {
          waitingKeys_.push_back(key);
        }
        break;
      case kText:
        for (char c : Utf8ToCp437(text)) waitingKeys_.emplace_back(1, c);
        break;
      case kQuit: RequestQuit(); break;
      case kFieldEdited: FieldEdited(text); break;
      case kCancelPress: CancelPress(); break;
      default: break;
    }
  }
  while (waitingKeys_.size() > kMostWaitingKeys) waitingKeys_.pop_back();
  FeedWaitingKeys();
}

void WebMachine::FeedWaitingKeys() {
  while (!waitingKeys_.empty() && KeysWaiting() < KeyboardBuffer::kCapacity) {
    FeedKey(waitingKeys_.front());
    waitingKeys_.pop_front();
  }
}

void WebMachine::FieldEdited(const std::string& utf8) {
  // The difference from what the field held before, as the keys that make
  // it: backspaces to the first changed letter, then the new letters.
  const std::string now = Utf8ToCp437(utf8);
  size_t same = 0;
  while (same < now.size() && same < fieldTyped_.size() && now[same] == fieldTyped_[same]) ++same;
  for (size_t i = same; i < fieldTyped_.size(); ++i) waitingKeys_.push_back(OrdinaryKey(kBackspace));
  for (size_t i = same; i < now.size(); ++i) waitingKeys_.emplace_back(1, now[i]);
  fieldTyped_ = now;
}

void WebMachine::ShowFocus() {
  if (!focus_) return;
  PageFocus focus = focus_();
  const bool newField = focus.field != shownFocus_.field || !(focus.fieldRect == shownFocus_.fieldRect);
  // A new field starts from the program's text; a field whose keys have
  // all been read and that holds other than what the page typed (a key
  // refused, a name at its longest) is set back to the program's text.
  const bool settled = waitingKeys_.empty() && KeysWaiting() == 0;
  if (newField || (settled && focus.text != fieldTyped_)) {
    fieldTyped_ = focus.text;
    ++fieldSync_;
  }
  if (focusShown_ && focus == shownFocus_ && fieldSync_ == shownSync_) return;
  focusShown_ = true;
  shownFocus_ = focus;
  shownSync_ = fieldSync_;
  const PageRect& w = focus.window;
  const PageRect& d = focus.dialog;
  const PageRect& f = focus.fieldRect;
  const PageRect& g = focus.grab;
  const PageRect& b = focus.board;
  const int numbers[] = {w.left,           w.top,           w.right,    w.bottom, d.left,  d.top,
                         d.right,          d.bottom,        f.left,     f.top,    f.right, f.bottom,
                         int{focus.field}, focus.maxLength, fieldSync_, g.left,   g.top,   g.right,
                         g.bottom,         b.left,          b.top,      b.right,  b.bottom};
  web_focus(numbers, static_cast<int>(std::size(numbers)), Cp437ToUtf8(fieldTyped_).c_str());
}

void WebMachine::ReadClock() {
  nowMs_ = web_now_ms();
  // A replay's clock stands at 0 until the program first reads it.
  if (Replaying() && !FirstClockRead()) startMs_ = nowMs_;
  GetClock().SetElapsed(static_cast<int64_t>((nowMs_ - startMs_) * 1000));
}

void WebMachine::Pump() {
  if (pollInSlice_) {
    pollInSlice_ = false;
    PumpInSlice();
    return;
  }
  ReadClock();
  PersistAfterSave();
  TakeEvents();
  if (replay_ && replay_->FeedDue(NowElapsed(), [this](const ScriptLine& line) { FeedLine(line); })) inputSeen_ = true;
  // A picture in the middle of the program's drawing is shown only when it
  // has been drawing for a refresh since its last wait (a program that
  // never waits, a long drawing); otherwise the next wait shows the
  // finished one, without the steps between (the pointer hidden while a
  // counter is drawn).
  if (nowMs_ - lastWaitMs_ >= kRefreshMs) PresentIfDue(false);
}

void WebMachine::PresentIfDue(bool atOnce) {
  const MouseStatus pointer = Mouse().Peek();
  const ShownPicture now = ShownPicture::Now(*this, pointer, DrawnVisibility());
  const bool changed = shown_.Differs(now);
  presentPending_ = changed;
  if (!MayPresent(changed, nowMs_ - lastPresentMs_, kRefreshMs, atOnce)) return;
  presentPending_ = false;
  lastPresentMs_ = nowMs_;
  const bool pointerChanged = shown_.PointerDiffers(now);
  const int pointerWasAt = shown_.y;
  shown_ = now;
  ShowChangedRows(pointer, pointerChanged ? std::optional<int>(pointerWasAt) : std::nullopt);
  ShowFocus();
}

void WebMachine::ShowChangedRows(MouseStatus pointer, std::optional<int> pointerWasAt) {
  int w = 0, h = 0;
  PictureSize(Mode(), w, h);
  if (Mode() == VideoMode::Graphics360x480x256) {
    int top = 0, bottom = h - 1;
    const uint32_t border = ComposeChanged256(top, bottom);
    web_present(picture_.data() + static_cast<std::ptrdiff_t>(std::min(top, h)) * w, w, h, top, bottom, border);
    return;
  }
  const size_t size = static_cast<size_t>(w * h);
  const bool fresh = picture_.size() != size;
  picture_.resize(size);
  composed_.resize(size);
  // The rows that can differ from the picture on the page: in the 16-colour
  // mode, those written since it was shown and those the pointer left and
  // covers now; all of them in the text mode.
  const Vga16::Rows written = Screen16().TakeWrittenRows();
  const auto at = [&](int y) { return static_cast<std::ptrdiff_t>(y) * w; };
  const auto same = [&](int y) {
    return !fresh && std::equal(composed_.begin() + at(y), composed_.begin() + at(y + 1), picture_.begin() + at(y));
  };
  const auto compose = [&](int from, int to) {
    return ComposePicture(*this, pointer, DrawnVisibility(), from, to, PixelOrder::kAbgr, composed_);
  };
  if (fresh || Mode() != VideoMode::Graphics640x480x16) {
    const uint32_t border = compose(0, h - 1);
    int top = 0, bottom = h - 1;
    while (top <= bottom && same(top)) ++top;
    while (bottom >= top && same(bottom)) --bottom;
    picture_.swap(composed_);
    web_present(picture_.data() + at(std::min(top, h)), w, h, top, bottom, border);
    return;
  }
  std::array<Vga16::Rows, 3> ranges{written};
  if (pointerWasAt) {
    ranges[1] = {*pointerWasAt, *pointerWasAt + PointerHeight() - 1};
    ranges[2] = {pointer.y, pointer.y + PointerHeight() - 1};
  }
  // Of those, only the rows that differ from the page's are handed over:
  // the page repaints just those.
  uint32_t border = 0;
  int top = h, bottom = -1;
  for (const Vga16::Rows& r : ranges) {
    const int from = std::max(r.top, 0), to = std::min(r.bottom, h - 1);
    border = compose(from, to);
    for (int y = from; y <= to; ++y) {
      if (same(y)) continue;
      std::copy(composed_.begin() + at(y), composed_.begin() + at(y + 1), picture_.begin() + at(y));
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  web_present(picture_.data() + at(std::min(top, h)), w, h, top, bottom, border);
}

uint32_t WebMachine::ComposeChanged256(int& top, int& bottom) {
  // The 256-colour screen has no pointer over it: the rows that changed are
  // found in video memory, a quarter of the picture's bytes, against a copy
  // of what was shown, and only they are composed, into the picture itself.
  const Vga256& screen = Screen256();
  constexpr size_t kW = Vga256::kWidth, kSize = kW * Vga256::kHeight;
  const uint8_t* pixels = screen.Pixels();
  bool samePalette = true;
  for (int i = 0; i < 256 && samePalette; ++i) samePalette = screen.Palette(i) == shownPalette_[static_cast<size_t>(i)];
  if (picture_.size() == kSize && shownPixels_.size() == kSize && samePalette) {
    const auto same = [&](int y) {
      const size_t at = static_cast<size_t>(y) * kW;
      return std::memcmp(pixels + at, shownPixels_.data() + at, kW) == 0;
    };
    while (top <= bottom && same(top)) ++top;
    while (bottom >= top && same(bottom)) --bottom;
  } else {
    picture_.resize(kSize);
    shownPixels_.resize(kSize);
    for (int i = 0; i < 256; ++i) shownPalette_[static_cast<size_t>(i)] = screen.Palette(i);
  }
  const size_t from = static_cast<size_t>(top) * kW, to = static_cast<size_t>(bottom + 1) * kW;
  if (from < to) std::memcpy(shownPixels_.data() + from, pixels + from, to - from);
  // Rows top to bottom (none when top > bottom); the border in any case.
  return ComposePicture(*this, MouseStatus{}, -1, top, bottom, PixelOrder::kAbgr, picture_);
}

void WebMachine::ModeChanged() {
  int w = 0, h = 0;
  PictureSize(Mode(), w, h);
  web_mode(w, h);
  shown_.Forget();
  picture_.clear();  // the page's canvas starts afresh
}

void WebMachine::KeyPolled() {
  // The program's first key poll ends its start-up: its complete first
  // picture is shown at once. A program that never idles (a demo) gives
  // the page a turn about once a refresh, or in slices (kSliceMs).
  if (EndStartUp()) PresentIfDue(true);
  ++keyPolls_;
  PersistAfterSave();
  FeedWaitingKeys();
  // The time of the last look at the clock tells when the slice or the
  // refresh is over.
  if (slicing_) {
    pollInSlice_ = !Replaying();
    if (nowMs_ - lastYieldMs_ >= kSliceMs) {
      lastYieldMs_ = nowMs_;
      sliceOver_ = true;
    }
  } else if (nowMs_ - lastYieldMs_ >= kRefreshMs) {
    lastYieldMs_ = nowMs_;
    web_yield(static_cast<double>(keyPolls_));
  }
}

void WebMachine::PumpInSlice() {
  // Within a slice the page has no turn: its input arrives only between
  // slices (taken at each slice's start), and the picture is shown at each
  // slice's end. So a key poll's pump only looks at the clock (for the
  // periodic event and the slice's end), and that only every few polls:
  // about every kClockEveryMs, as many polls as take that long here.
  // Asking the page for the time at every poll costs a frame more than
  // anything else of the machine.
  if (--untilClock_ > 0) return;
  const double before = nowMs_;
  ReadClock();
  const double since = nowMs_ - before;
  if (since < kClockEveryMs / 2 && clockEvery_ < kMostPollsPerClock) {
    clockEvery_ *= 2;
  } else if (since > kClockEveryMs * 2 && clockEvery_ > 1) {
    clockEvery_ /= 2;
  }
  untilClock_ = clockEvery_;
}

void WebMachine::StartSlices(std::function<bool()> slice, std::function<void()> done) {
  slice_ = std::move(slice);
  done_ = std::move(done);
  slicing_ = true;
  lastYieldMs_ = web_now_ms();
  web_next_slice(this, static_cast<double>(keyPolls_));
}

void WebMachine::Slice() {
  // What came while the page had its turn (the time, input), then steps
  // until a key poll finds the slice's time up; the picture of its last
  // frame is shown when a refresh is due, and the page has its turn before
  // the next slice.
  sliceOver_ = false;
  ReadClock();
  untilClock_ = clockEvery_;
  PersistAfterSave();
  TakeEvents();
  if (slice_()) {
    slicing_ = false;
    done_();
    return;
  }
  // The picture once a refresh: at the end of the slice nearest to it.
  PresentIfDue(nowMs_ - lastPresentMs_ >= kRefreshMs - kSliceMs / 2);
  web_next_slice(this, static_cast<double>(keyPolls_));
}

void WebMachine::IdleWait(bool inputWaiting) {
  if (EndStartUp()) PresentIfDue(true);
  Pump();
  const bool input = inputSeen_ || inputWaiting;
  inputSeen_ = false;
  if (!CaughtUp(input)) return;
  // Caught up: what input changed is shown now; the files are kept when
  // they may have changed; then sleep until input, the clock's next tick or
  // due event, or the moment a changed picture may be shown.
  PresentIfDue(true);
  ShowFocus();
  if (persistDue_) Persist();
  web_wait(IdleWaitMillis(replay_ ? replay_->UntilDue(NowElapsed()) : INT64_MAX));
  CountQuietPassesAfresh();
  lastWaitMs_ = web_now_ms();
  Pump();
  lastYieldMs_ = nowMs_;
}

void WebMachine::PlayTone(int frequencyHz, double ticks) {
  if (frequencyHz <= 0 || ticks <= 0) return;
  web_tone(frequencyHz, ticks * Clock::kTickDenominator / Clock::kTickNumerator);
}

}  // namespace platform
