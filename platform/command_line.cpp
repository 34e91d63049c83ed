#include "platform/command_line.h"

#include <iostream>

#include "platform/standard_streams.h"

namespace platform {

std::optional<int> HandleCommandLine(const std::vector<std::string>& args, const std::string& name,
                                     const std::string& usage, const std::string& version) {
  if (args.empty()) return std::nullopt;
  const std::string& a = args[0];
  if (args.size() == 1 && (a == "--help" || a == "-h")) {
    std::cout << usage;
    return 0;
  }
  if (args.size() == 1 && a == "--version") {
    std::cout << name << ' ' << version << '\n';
    return 0;
  }
  const std::string& bad = a == "--help" || a == "-h" || a == "--version" ? args[1] : a;
  WriteMessage(name + ": unknown argument '" + bad + "' (try " + name + " --help)");
  return 2;
}

}  // namespace platform
