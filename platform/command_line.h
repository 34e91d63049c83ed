#pragma once
// The only options the programs take: --help and --version.
#include <optional>
#include <string>
#include <vector>

namespace platform {

// --help prints `usage` on standard output, --version "NAME VERSION"; both
// then end the program with status 0. Any other argument is refused with
// one line on standard error and status 2. Returns the status to end with,
// or nothing when there are no arguments and the program goes on.
std::optional<int> HandleCommandLine(const std::vector<std::string>& args, const std::string& name,
                                     const std::string& usage, const std::string& version);

}  // namespace platform
