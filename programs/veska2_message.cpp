// veska2-message TITLE TEXT: the menu launcher's message box, VESKA2's own
// (its window class).
#include <string>
#include <vector>

#include "platform/sdl/message_tool.h"

int main(int argc, char** argv) {
  return platform::RunMessageTool(std::vector<std::string>(argv + 1, argv + argc), "veska2-message", "VESKA2");
}
