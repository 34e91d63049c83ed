#pragma once
// Whether a file may take a recording (--record FILE): never one of the
// files the program keeps in the current folder.
#include <string>
#include <vector>

namespace platform {

// Why `target` may not be written as a recording, or "" when it may. It
// may not be one of `programFiles` (names in the current folder), under
// whatever path or link leads there, nor a file the program makes beside
// one of them ("NAME.*", and ".NAME.*" while it is being written), nor an
// existing thing that is not a regular file (a named pipe, a device, a
// folder).
std::string WhyNotARecordingTarget(const std::string& target, const std::vector<std::string>& programFiles);

}  // namespace platform
