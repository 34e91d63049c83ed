#pragma once
// Files of the page's memory file system read and written whole, through
// the C library: the browser build has no C++ streams (their locales
// would be most of its download).
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// The file's bytes; none when it cannot be read.
std::vector<uint8_t> ReadWholeFile(const std::string& path);
// Replaces the file's bytes; false when it cannot be written.
bool WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace platform
