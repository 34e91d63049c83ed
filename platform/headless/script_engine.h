#pragma once
// Runs a program on the headless machine under a script of timed input and
// queries (the language is described in docs/headless.md).
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "platform/headless/headless_machine.h"
#include "platform/headless/script_lines.h"
#include "platform/query.h"

namespace platform {

// The key bytes for a `key` name ("" for a modifier alone), or nothing when
// the name is unknown.
std::optional<std::string> KeyByName(const std::string& name);

// The blank-separated words of a line.
std::vector<std::string> Words(const std::string& line);

// "HH:MM:SS" or "HH:MM:SS.ss" to microseconds since midnight.
std::optional<int64_t> ParseTimeOfDay(const std::string& text);

struct HeadlessCommandLine {
  HeadlessOptions machine;
  std::string script;  // empty: standard input
  int64_t frameMicros = 1000;
};

// Reads [--dir DIR] [--time HH:MM:SS[.ss]] [--frame-us N] [SCRIPT]; the
// frame option only when allowFrame. On a bad argument returns nothing and
// sets `error`.
std::optional<HeadlessCommandLine> ParseHeadlessCommandLine(const std::vector<std::string>& args, bool allowFrame,
                                                            std::string& error);

class ScriptEngine {
 public:
  ScriptEngine(HeadlessMachine& machine, std::ostream& out, std::ostream& err);

  void AddQueries(QueryHandler handler) { queries_.push_back(std::move(handler)); }

  // Starts `program` and runs the script against it. Returns the engine's
  // exit status: 0, or 2 for a line it cannot read (3 when the program
  // failed unexpectedly).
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

  HeadlessMachine& machine_;
  std::ostream& out_;
  std::ostream& err_;
  std::vector<QueryHandler> queries_;
  int64_t frames_ = 0;  // asked for by the waits so far
};

// Runs a headless tool's main: parses the command line, opens the script,
// builds the machine and lets `setup` create the program and its queries.
// Returns the process exit status.
int RunHeadlessTool(const std::vector<std::string>& args, bool allowFrame, const std::string& name,
                    const std::function<void(HeadlessMachine&, const HeadlessCommandLine&, ScriptEngine&,
                                             std::function<void()>&)>& setup);

}  // namespace platform
