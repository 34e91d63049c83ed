/*
 * Lists, creates, renames and removes files whose names extend a given path. A new file is built
 * through ReplacingFile, whose temporary name supplies its suffix. Nothing is remembered between
 * calls, so a listing is only a snapshot of the folder.
 */
#include "platform/files_beside.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <utility>

#include "platform/replacing_file.h"

namespace platform {

std::vector<std::string> FilesBeside(const std::string& path, const std::string& infix) {
  const size_t slash = path.rfind('/');
  // Keeps the slash: "a/b.txt" splits into "a/" and "b.txt", while a bare "b.txt" gives an empty
  // start, so the paths found stay bare too.
  const std::string start = path.substr(0, slash == std::string::npos ? 0 : slash + 1);
  const std::string prefix = path.substr(start.size()) + infix;
  std::vector<std::pair<timespec, std::string>> found;
  DIR* folder = ::opendir(start.empty() ? "." : start.c_str());
  if (!folder) return {};
  while (const dirent* entry = ::readdir(folder)) {
    const std::string name = entry->d_name;
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
    struct stat st {};
    if (::lstat((start + name).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    found.emplace_back(st.st_mtim, start + name);
  }
  ::closedir(folder);
  // Files changed at the same moment are ordered by path, so the result does not depend on
  // readdir's order.
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
    if (a.first.tv_sec != b.first.tv_sec) return a.first.tv_sec < b.first.tv_sec;
    if (a.first.tv_nsec != b.first.tv_nsec) return a.first.tv_nsec < b.first.tv_nsec;
    return a.second < b.second;
  });
  std::vector<std::string> paths;
  for (auto& f : found) paths.push_back(std::move(f.second));
  return paths;
}

bool WriteNewFileBeside(const std::string& path, const std::string& infix, std::string_view bytes, std::string& made,
                        std::string& error) {
  ReplacingFile file;
  if (!file.Begin(path + infix) || !file.Append(bytes)) {
    error = file.Error();
    return false;
  }
  // The new file's own letters make the name; link() never replaces a
  // file that has it already.
  const std::string& temporary = file.TemporaryPath();
  // Needs a temporary path of at least six characters: with fewer the subtraction wraps and substr
  // throws.
  const std::string letters = temporary.substr(temporary.size() - 6);
  made = path + infix + letters;
  if (!file.CommitUnder(made)) {
    error = file.Error();
    return false;
  }
  return true;
}

bool MoveOver(const std::string& from, const std::string& to) {
  // The sync has to follow the rename, whose new folder entry it is there to save; true speaks for
  // the rename alone.
  if (::rename(from.c_str(), to.c_str()) != 0) return false;
  SyncFolderOf(to);
  return true;
}

void RemoveFiles(const std::vector<std::string>& paths) {
  for (const std::string& path : paths) ::unlink(path.c_str());
}

}  // namespace platform
