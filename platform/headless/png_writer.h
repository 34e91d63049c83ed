#pragma once
// Writes pictures as RGB PNG files.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/machine.h"

namespace platform {

// rgb holds width x height pixels of 3 bytes. Returns false with `error`
// set when the file cannot be written.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb, std::string& error);

// The same as `name` in `folder`, written to a new file there that then
// takes the name: whatever had the name (a link to a file elsewhere, say)
// is replaced, never written through, and a failed write leaves it as it
// was.
bool WritePngReplacing(const std::string& folder, const std::string& name, int width, int height,
                       const std::vector<uint8_t>& rgb, std::string& error);

// The current screen of the machine as RGB, intensity v shown as
// round(v * 255 / 63); sets width and height.
std::vector<uint8_t> ScreenRgb(const Machine& machine, int& width, int& height);

}  // namespace platform
