/*
 * Writes bytes to a temporary file beside the target and gives it the target's name as the last
 * step. Begin opens it, Append fills it, and Commit or CommitUnder both end in Finish, which
 * syncs, closes and then renames or links. The state is in fd_: 0 or more while open, -1 with
 * nothing to clean up, -2 once closed but not yet in place. Failures after Begin go through Fail,
 * which removes the temporary file.
 */
#include "platform/replacing_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>

namespace platform {

namespace {

// The folder of `path` ("." for a bare name).
std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

}  // namespace

void SyncFolderOf(const std::string& path) {
  const int fd = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // A folder that cannot be opened is skipped silently, so Finish still reports success once the
  // name is in place.
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

ReplacingFile::~ReplacingFile() { Abandon(); }

bool ReplacingFile::Fail(int error) {
  error_ = std::strerror(error);
  Abandon();
  return false;
}

bool ReplacingFile::Begin(const std::string& path) {
  Abandon();
  path_ = path;
  const size_t slash = path.rfind('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  // A path ending in a slash leaves no file name to write.
  if (name.empty()) return Fail(EISDIR);
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::random_device device;
  // The array holds 62 characters and a closing NUL, so the last index picked is 63 - 2 = 61.
  std::uniform_int_distribution<size_t> pick(0, sizeof kLetters - 2);
  // For "d/a.txt" this is "d/.", and the loop makes "d/.a.txt." plus six random characters.
  const std::string start = path.substr(0, path.size() - name.size()) + ".";
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary_ = start;
    temporary_.append(name).push_back('.');
    for (int i = 0; i < 6; ++i) temporary_.push_back(kLetters[pick(device)]);
    // O_EXCL: a name another program took (or planted as a link) is
    // never opened.
    fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd_ >= 0) return true;
    if (errno != EEXIST) {
      const int error = errno;
      temporary_.clear();
      return Fail(error);
    }
  }
  temporary_.clear();
  return Fail(EEXIST);
}

bool ReplacingFile::Append(std::string_view bytes) {
  // After a failed write the earlier reason is kept; EBADF is set only when there is none.
  if (fd_ < 0) {
    if (error_.empty()) error_ = std::strerror(EBADF);
    return false;
  }
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return Fail(errno);
    }
    // A write may take fewer bytes than asked, so the loop goes on with the rest.
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

bool ReplacingFile::Commit() { return Finish(path_, true); }

bool ReplacingFile::CommitUnder(const std::string& name) { return Finish(name, false); }

bool ReplacingFile::Finish(const std::string& name, bool replace) {
  if (fd_ < 0) {
    if (error_.empty()) error_ = std::strerror(EBADF);
    return false;
  }
  // The bytes reach the disk before the name points at them: a crash
  // after the rename cannot leave an empty file under the name.
  if (::fsync(fd_) != 0 && errno != EINVAL) return Fail(errno);
  const int fd = fd_;
  fd_ = -2;  // closed, but the file is still to be removed on a failure
  if (::close(fd) != 0) return Fail(errno);
  if (replace) {
    if (::rename(temporary_.c_str(), name.c_str()) != 0) return Fail(errno);
  } else {
    // Unlike rename, link fails with EEXIST when the name is taken.
    if (::link(temporary_.c_str(), name.c_str()) != 0) return Fail(errno);
    ::unlink(temporary_.c_str());
  }
  fd_ = -1;
  temporary_.clear();
  SyncFolderOf(name);
  return true;
}

void ReplacingFile::Abandon() {
  if (fd_ >= 0) ::close(fd_);
  if (fd_ != -1 && !temporary_.empty()) ::unlink(temporary_.c_str());
  fd_ = -1;
  temporary_.clear();
}

bool ReplaceFile(const std::string& path, std::string_view bytes, std::string& error) {
  ReplacingFile file;
  const bool ok = file.Begin(path) && file.Append(bytes) && file.Commit();
  error = ok ? "" : file.Error();
  return ok;
}

}  // namespace platform
