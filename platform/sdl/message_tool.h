#pragma once
// The whole of a message tool's main: `TOOL TITLE TEXT` shows TEXT in a
// desktop message box titled TITLE and waits for the player's OK. A menu
// launcher's way to tell the player what went wrong, where nobody reads
// standard error.
#include <string>
#include <vector>

namespace platform {

// `args` are the arguments after the tool's name; `name` is the tool's, for
// its usage line. Under X11 the box is the program's own (`windowClass`,
// as its window has it, and this process's id on it); elsewhere the
// windowing library's. Returns the exit status: 0 when the box was shown,
// 1 when it could not be (no display), 2 for a wrong call.
int RunMessageTool(const std::vector<std::string>& args, const std::string& name, const std::string& windowClass);

}  // namespace platform
