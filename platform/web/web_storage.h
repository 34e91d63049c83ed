#pragma once
// The browser's local storage, as the page offers it (page/veska-storage.js):
// a file's bytes kept under its name. The page tells the player once when
// the storage is blocked or a write fails; the program goes on either way.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform::web_storage {

// What is stored under `name`, read now: nothing when the storage is
// blocked or holds nothing under that name; `readable` false when what it
// holds is not a file this page stored (its bytes are then not used).
std::optional<std::vector<uint8_t>> Load(const std::string& name, bool& readable);
// Stores `bytes` under `name`; false when the browser refused them.
bool Store(const std::string& name, const std::vector<uint8_t>& bytes);

}  // namespace platform::web_storage
