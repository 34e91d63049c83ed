#pragma once
// A program's own queries for the script language and the page's query
// call: what a test or a bug report can ask a running program.
#include <functional>
#include <string>

namespace platform {

// Returns false when `command` is not one of them. `rest` is the line after
// the command word. Returns true and appends the answer to `out` when it is;
// sets `error` for a malformed use.
using QueryHandler =
    std::function<bool(const std::string& command, const std::string& rest, std::string& out, std::string& error)>;

}  // namespace platform
