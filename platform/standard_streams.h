#pragma once
// The process's standard streams, made safe before anything else runs.
#include <string>

namespace platform {

// The first thing every program's main does. Descriptors 0, 1 and 2 that
// are closed (a launcher or cron started the program with `>&- 2>&-`) are
// opened on /dev/null, so that no file, socket or display connection the
// program opens later takes their place and receives its messages. And a
// write to a pipe whose reader is gone fails instead of ending the
// process (SIGPIPE ignored).
void GuardStandardStreams();

// One line on standard error, never waiting: when standard error cannot
// take the line at once (a pipe nobody reads, a stopped terminal) the line
// is dropped. A newline is added.
void WriteMessage(const std::string& line);

}  // namespace platform
