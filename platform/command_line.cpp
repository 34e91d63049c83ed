/*
 * Walks the arguments once, storing matches straight through the caller's pointers, and returns a
 * status only when the program should end. An unmatched argument is held until the walk finishes,
 * so switches and file names around it are already stored when status 2 comes back.
 */
#include "platform/command_line.h"

#include <iostream>

#include "platform/standard_streams.h"

namespace platform {

std::optional<int> HandleCommandLine(const std::vector<std::string>& args, const std::string& name,
                                     const std::string& usage, const std::string& version,
                                     const std::vector<Switch>& switches, const std::vector<FileOption>& files) {
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    std::cout << usage;
    return 0;
  }
  if (args.size() == 1 && args[0] == "--version") {
    std::cout << name << ' ' << version << '\n';
    return 0;
  }
  // --help and --version among other arguments: the other one is named.
  const std::string* unknown = nullptr;
  const std::string* other = nullptr;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    bool known = false;
    for (const FileOption& f : files) {
      if (a != "--" + f.name) continue;
      // The next argument is taken as the file name whatever it looks like, even "--help"; a
      // missing or empty one ends the walk at once.
      if (i + 1 >= args.size() || args[i + 1].empty()) {
        WriteMessage(name + ": " + a + " wants a file name (try " + name + " --help)");
        return 2;
      }
      *f.value = args[++i];
      known = true;
    }
    for (const Switch& s : switches) {
      if (a == "--" + s.name) {
        *s.on = true;
        known = true;
      }
    }
    if (known) continue;
    if (!unknown) unknown = &a;
    if (!other && a != "--help" && a != "-h" && a != "--version") other = &a;
  }
  // "--help --foo" is refused naming --foo, "--help --version" naming --help.
  const std::string* bad = other ? other : unknown;
  if (!bad) return std::nullopt;
  WriteMessage(name + ": unknown argument '" + *bad + "' (try " + name + " --help)");
  return 2;
}

}  // namespace platform
