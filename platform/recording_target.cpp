/*
 * Decides whether a recording may be written to a path, answering with a reason to refuse or an
 * empty string. It first protects the program's own files, by name and by identity, then turns
 * away existing targets of an unsuitable kind.
 */
#include "platform/recording_target.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace platform {

namespace {

// An inode number is unique only within its device, so both must match.
bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

bool StartsWith(const std::string& s, const std::string& start) { return s.compare(0, start.size(), start) == 0; }

}  // namespace

std::string WhyNotARecordingTarget(const std::string& target, const std::vector<std::string>& programFiles) {
  const size_t slash = target.rfind('/');
  const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
  // "/a" needs its own case, as the text before its slash is empty.
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
  struct stat here {
  }, there{}, st{};
  const bool inHere = ::stat(".", &here) == 0 && ::stat(folder.c_str(), &there) == 0 && SameFile(here, there);
  for (const std::string& own : programFiles) {
    // For an own file "log" this also covers "log.1" and ".log.tmp", whether or not they exist
    // yet.
    const bool ownName = name == own || StartsWith(name, own + ".") || StartsWith(name, "." + own + ".");
    struct stat ownFile {};
    // Catches another path or a link leading to an own file, since stat follows links.
    const bool sameFile =
        ::stat(own.c_str(), &ownFile) == 0 && ::stat(target.c_str(), &st) == 0 && SameFile(ownFile, st);
    if ((inHere && ownName) || sameFile) return "the program keeps its own " + own + " there";
  }
  if (::lstat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) {
    if (S_ISDIR(st.st_mode)) return std::strerror(EISDIR);
    if (S_ISFIFO(st.st_mode)) return "not a regular file (a named pipe)";
    return "not a regular file";
  }
  return "";
}

}  // namespace platform
