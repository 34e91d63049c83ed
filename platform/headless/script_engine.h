#pragma once
// Runs a program on the headless machine under a script of timed input and
// queries (the language is described in docs/headless.md).
#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/headless/headless_machine.h"
#include "platform/headless/script_lines.h"
#include "platform/key_names.h"
#include "platform/query.h"
#include "platform/replay_script.h"
#include "platform/script_line.h"

namespace platform {

// An option of one program's runner, `NAME VALUE` (say "--rawvf", "FILE");
// `wantsReplay`: only with a replay for a script.
struct HeadlessOption {
  std::string name, value;
  bool wantsReplay = false;
};

struct HeadlessCommandLine {
  HeadlessOptions machine;
  std::string script;  // empty: standard input
  int64_t frameMicros = 1000;
  bool timeGiven = false;
  std::map<std::string, std::string> options;  // the program's own options given, by name
  // The value given for the program's option `name`, or "".
  std::string Option(const std::string& name) const {
    const auto it = options.find(name);
    return it == options.end() ? std::string() : it->second;
  }
};

// Reads [--dir DIR] [--time HH:MM:SS[.ss]] [--frame-us N] [SCRIPT] and the
// program's own `options`; the frame option only when allowFrame, --dir
// only without (a program paced by frames keeps no files). On a bad
// argument returns nothing and sets `error`.
std::optional<HeadlessCommandLine> ParseHeadlessCommandLine(const std::vector<std::string>& args, bool allowFrame,
                                                            const std::vector<HeadlessOption>& options,
                                                            std::string& error);
inline std::optional<HeadlessCommandLine> ParseHeadlessCommandLine(const std::vector<std::string>& args,
                                                                   bool allowFrame, std::string& error) {
  return ParseHeadlessCommandLine(args, allowFrame, {}, error);
}

class ScriptEngine {
 public:
  // `programs`: the known ones, which the engine's messages name (a
  // `frames` line for a program that does not run by frames).
  ScriptEngine(HeadlessMachine& machine, std::ostream& out, std::ostream& err, ReplayPrograms programs = {});

  void AddQueries(QueryHandler handler) { queries_.push_back(std::move(handler)); }
  // Every `shot` is written to `path` instead of the file it names: for
  // scripts that may name any file at all (a fuzzer's).
  void WriteShotsTo(std::string path) { shotPath_ = std::move(path); }
  // Every `shot` must name a picture file, NAME.png (IsShotName), which is
  // written in `folder`, replacing what has that name there: for replays,
  // which may come from anyone and must write nothing of their choosing
  // outside the runner's folder, nor through a link in it.
  void KeepShotsIn(std::string folder) { shotFolder_ = std::move(folder); }

  // Starts `program` and runs the script against it. Returns the engine's
  // exit status: 0, or 2 for a line it cannot read (3 when the program
  // failed unexpectedly, 1 when the answers cannot be written).
  int Run(std::istream& script, std::function<void()> program);
  // The same from a line reader: also 2 for a line too long, an input
  // that ends inside a line or cannot be read.
  int Run(ScriptLines& lines, std::function<void()> program);

  // The same one line at a time, for programs that write their scripts as
  // they go: Start, then Execute lines while the program has not ended,
  // then Finish for the exit status.
  void Start(std::function<void()> program);
  // Executes one line; false (with `error` set) when it cannot be read.
  bool Execute(const std::string& line, std::string& error);
  bool Ended() const { return machine_.ProgramEnded(); }
  int Finish(int status);

 private:
  bool Query(const std::string& command, const std::string& rest, std::string& error);
  // Flushes the answers; false, the reason kept in outputError_, when they
  // cannot be written.
  bool SendAnswers();

  HeadlessMachine& machine_;
  std::ostream& out_;
  std::ostream& err_;
  std::vector<QueryHandler> queries_;
  std::string shotPath_;
  std::optional<std::string> shotFolder_;
  ReplayPrograms programs_;
  // Adds frames the script asks for; false with `error` set past the bound.
  bool CountFrames(int64_t frames, std::string& error);
  int64_t frames_ = 0;  // asked for by the waits and frames so far
  std::string outputError_;
};

// Reads and checks a replay for the runner and sets the machine's start
// time from its header; nothing, with `error` naming the line and the
// fault, when it cannot be replayed (or --time was given as well).
std::optional<Replay> PrepareReplay(std::string script, ReplayPrograms programs, const std::string& program,
                                    const std::string& version, HeadlessCommandLine& cl, std::string& error);

// A headless tool: its name for messages, the program and version its
// replays must be of, the programs whose replays are known (to tell a
// replay from a script, and another program's replay from one of its
// own), and `setup`, which creates the program and its queries (and
// `after`, run with the engine's status, giving the tool's), or refuses
// the run with `error` set.
struct HeadlessTool {
  std::string name, program, version;
  ReplayPrograms programs;
  std::function<bool(HeadlessMachine&, const HeadlessCommandLine&, ScriptEngine&, std::function<void()>& program,
                     std::function<int(int)>& after, std::string& error)>
      setup;
};

// Runs a headless tool's main: parses the command line, opens the script
// (a replay is read whole and checked first: a bad one gets one line and
// status 2, and nothing runs), builds the machine and lets the tool set up.
// `options`: the program's own, besides those of every runner. Returns the
// process exit status.
int RunHeadlessTool(const std::vector<std::string>& args, bool allowFrame, const HeadlessTool& tool,
                    const std::vector<HeadlessOption>& options = {});

}  // namespace platform
