#pragma once
// The programs' options: --help, --version, the switches a program takes
// (each a plain --NAME that turns something on) and its file options
// (--NAME FILE).
#include <optional>
#include <string>
#include <vector>

namespace platform {

// A switch: "--NAME" on the command line sets *on.
struct Switch {
  std::string name;
  bool* on = nullptr;
};

// A file option: "--NAME FILE" sets *value to FILE.
struct FileOption {
  std::string name;
  std::string* value = nullptr;
};

// --help prints `usage` on standard output, --version "NAME VERSION"; both,
// given alone, end the program with status 0. A switch sets its flag and
// the program goes on; so does a file option with its file (one without
// is refused). Any other argument is refused with one line on
// standard error and status 2. Returns the status to end with, or nothing
// when the program goes on.
std::optional<int> HandleCommandLine(const std::vector<std::string>& args, const std::string& name,
                                     const std::string& usage, const std::string& version,
                                     const std::vector<Switch>& switches = {},
                                     const std::vector<FileOption>& files = {});

}  // namespace platform
