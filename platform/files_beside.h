#pragma once
// Files kept beside another one, in its folder, under names made from its
// own: found, and made new without ever taking a name that is there.
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The regular files whose names start with `path`'s last part followed by
// `infix` (a link is not one), oldest first (by their last change).
std::vector<std::string> FilesBeside(const std::string& path, const std::string& infix);

// Writes `bytes` whole to a file of a new name, `path` + `infix` + six
// letters, which it only gets once it is complete and on the disk (a kill
// leaves no part of it under such a name). `made` is its name; false with
// `error` set, nothing made.
bool WriteNewFileBeside(const std::string& path, const std::string& infix, std::string_view bytes, std::string& made,
                        std::string& error);

// Renames `from` over `to` (both in one folder), the folder's change made
// to reach the disk; false when the system refused.
bool MoveOver(const std::string& from, const std::string& to);
// Removes the files named (those already gone are no fault).
void RemoveFiles(const std::vector<std::string>& paths);

}  // namespace platform
