#pragma once
// Replays: a run's input written as a runner script that reproduces it,
// and the header that says what program, version, day and time of day it
// comes from (docs/replays.md).
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input_event.h"
#include "platform/script_line.h"

namespace platform {

// A program whose replays are known: the name a replay's first line gives
// ("# NAME replay") and whether it runs by frames (it never idles), the
// only kind whose replays may count frames. Each program's main hands in
// the list of them all, so that a replay of one is told from a replay of
// another and from a script.
struct ReplayProgram {
  std::string_view name;
  bool byFrames = false;
};
using ReplayPrograms = std::span<const ReplayProgram>;

// The names of the `programs` that run by frames, for messages ("A or B").
std::string ByFramesNames(ReplayPrograms programs);

struct ReplayHeader {
  std::string program;  // one of the known programs' names
  std::string version;
  std::string date;         // YYYY-MM-DD, the day the run started
  int64_t startMicros = 0;  // time of day at the script's time 0
  std::string game;         // for the replay of one game: where it starts ("" for a whole run)
  std::string file;         // for a whole run: "NAME HEX", the program's file as the run found it
};

// The header's comment lines, each ending in a newline.
std::string ReplayHeaderText(const ReplayHeader& header);
// The line that ends every complete replay.
inline constexpr const char* kReplayEnd = "# end";
// Replays larger than this are refused.
inline constexpr size_t kMaxReplayBytes = 64u << 20;

// Turns input events into script lines as they come. Event times are
// microseconds from the script's time 0, never going back; `startMicros` is
// the time of day there. The waits put every event into a pass of the same
// clock tick as the pass that saw it, and events the program received at
// different moments into different passes. In frame mode (`frames`, for a
// program that never idles) the frames the program polled are counted per
// clock tick instead, and keys land between the same two frames.
class ReplayWriter {
 public:
  ReplayWriter(int64_t startMicros, bool frames) : startMicros_(startMicros), frames_(frames) {}
  // The lines for one event (often none yet: moves and frames wait to be
  // merged).
  std::string Add(const InputEvent& event);
  // What is still pending, the waits up to `endMicros` (when the run
  // ended) and a little more, then the end line.
  std::string Finish(int64_t endMicros);

 private:
  std::string Flush();
  // The wait that brings the script to the pass for a moment `t`.
  std::string WaitFor(int64_t t);
  std::string FlushFrames();
  int64_t TickAt(int64_t micros) const;

  int64_t startMicros_;
  bool frames_;
  int64_t writtenMillis_ = 0;  // the waits written so far
  int64_t lastMicros_ = -1;    // the time of the last event written
  std::string pendingMove_;
  int pointerX_ = -2, pointerY_ = -2;  // where the last move put it
  // Frame mode: the script's clock, and the frames polled in one tick.
  int64_t scriptMicros_ = 0;
  int64_t pendingFrames_ = 0, pendingTick_ = 0;
};

// The program a script is a replay of: the one of `programs` its first
// line names as "# NAME replay"; nullptr when it is no replay.
const ReplayProgram* ReplayOf(const std::string& script, ReplayPrograms programs);
inline bool IsReplay(const std::string& script, ReplayPrograms programs) {
  return ReplayOf(script, programs) != nullptr;
}

// The input, time and query lines of a checked replay, in order. Each is
// read again from the replay's text when asked for, so that a replay held
// costs its text and one number per line, whatever the lines hold (no
// string per line or per key typed).
class ReplayLines {
 public:
  size_t size() const { return starts_.size(); }
  ScriptLine operator[](size_t i) const;

  class Iterator {
   public:
    Iterator(const ReplayLines& lines, size_t at) : lines_(&lines), at_(at) {}
    ScriptLine operator*() const { return (*lines_)[at_]; }
    Iterator& operator++() { return ++at_, *this; }
    bool operator!=(const Iterator& other) const { return at_ != other.at_; }

   private:
    const ReplayLines* lines_;
    size_t at_;
  };
  Iterator begin() const { return {*this, 0}; }
  Iterator end() const { return {*this, size()}; }

 private:
  friend class ReplayReader;
  std::shared_ptr<const std::string> text_;
  std::vector<uint32_t> starts_;  // where each line starts in the text
};

// Reads and checks a replay for `program` (one of `programs`) at
// `version`: the header, every line's command and length (at most
// kMaxScriptLineBytes, as the runner reads them), what its shots write, the
// end line, the size and the length in time. On a fault returns nothing with `error` naming the line and the
// fault.
struct Replay {
  ReplayHeader header;
  // The lines after the header; the text they are read from is the whole
  // replay, for the runner that runs it line by line.
  ReplayLines lines;
  std::shared_ptr<const std::string> text;
};
std::optional<Replay> ReadReplay(std::string script, ReplayPrograms programs, const std::string& program,
                                 const std::string& version, std::string& error);

// Whether `name` is what a replay's `shot` may write: a picture file,
// NAME.png, in the runner's folder (no folder in the name, nothing
// starting with a dot).
bool IsShotName(const std::string& name);
inline constexpr const char* kShotNameFault = "a replay's shot writes only a picture NAME.png in the runner's folder";

// "HH:MM:SS.ssssss"
std::string TimeOfDayText(int64_t micros);

}  // namespace platform
