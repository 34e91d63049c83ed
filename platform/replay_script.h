#pragma once
// Replays: a run's input written as a runner script that reproduces it,
// and the header that says what program, version, day and time of day it
// comes from (docs/replays.md).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/input_event.h"
#include "platform/script_line.h"

namespace platform {

struct ReplayHeader {
  std::string program;  // "VESKA2" or "TIRMOL"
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

// Whether a script is a replay: its first line is "# VESKA2 replay" or
// "# TIRMOL replay".
bool IsReplay(const std::string& script);

// Reads and checks a replay for `program` at `version`: the header, every
// line's command, the end line, the size and the length in time. On a
// fault returns nothing with `error` naming the line and the fault.
struct Replay {
  ReplayHeader header;
  // The input and time lines in order; other commands (queries) are kept as
  // they are for the runner.
  std::vector<ScriptLine> lines;
  std::vector<int> lineNumbers;
};
std::optional<Replay> ReadReplay(const std::string& script, const std::string& program, const std::string& version,
                                 std::string& error);

// "HH:MM:SS.ssssss"
std::string TimeOfDayText(int64_t micros);

}  // namespace platform
