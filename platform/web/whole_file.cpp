/*
 * Copies whole files to and from byte vectors, reading 4096 bytes at a time so that the size need
 * not be known beforehand.
 */
#include "platform/web/whole_file.h"

#include <cstdio>
#include <memory>

namespace platform {

namespace {
struct Closer {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
}  // namespace

std::vector<uint8_t> ReadWholeFile(const std::string& path) {
  std::vector<uint8_t> bytes;
  const std::unique_ptr<std::FILE, Closer> f(std::fopen(path.c_str(), "rb"));
  if (!f) return bytes;
  uint8_t buffer[4096];
  while (const size_t n = std::fread(buffer, 1, sizeof buffer, f.get())) bytes.insert(bytes.end(), buffer, buffer + n);
  return bytes;
}

bool WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // Closing stands first so that it happens after a short write too; an error while flushing the
  // last bytes also counts as failure.
  return std::fclose(f) == 0 && written;
}

}  // namespace platform
