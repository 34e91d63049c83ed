#include "platform/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <ctime>

namespace platform {

File::~File() {
  if (fd_ >= 0) ::close(fd_);
}

bool File::Fail() {
  error_ = std::strerror(errno);
  return false;
}

namespace {

// Why `mode` is not a file the program keeps its data in, or "".
std::string NotARegularFile(mode_t mode) {
  if (S_ISREG(mode)) return "";
  if (S_ISDIR(mode)) return std::strerror(EISDIR);
  if (S_ISFIFO(mode)) return "not a regular file (a named pipe)";
  if (S_ISSOCK(mode)) return "not a regular file (a socket)";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "not a regular file (a device)";
  return "not a regular file";
}

// Opens an existing `path` (following links) with `flags`, or creates it
// when missing, never through a symbolic link. -1 with errno set on
// failure, and `dangling` set when `path` is a link to a missing file.
int OpenNoDanglingLink(const std::string& path, int flags, bool create, bool& dangling) {
  dangling = false;
  // O_NONBLOCK: opening a named pipe does not wait for its other end.
  flags |= O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  // Another program may create the file between the two opens: then the
  // first one is tried again.
  for (int attempt = 0; attempt < 3; ++attempt) {
    const int fd = ::open(path.c_str(), flags);
    if (fd >= 0 || errno != ENOENT || !create) return fd;
    // O_EXCL never follows a link: a dangling one fails with EEXIST.
    const int made = ::open(path.c_str(), flags | O_CREAT | O_EXCL, 0666);
    if (made >= 0 || errno != EEXIST) return made;
  }
  struct stat st {};
  dangling = ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
  errno = EEXIST;
  return -1;
}

}  // namespace

bool File::OpenOrCreate(const std::string& path) {
  Close();
  bool dangling = false;
  fd_ = OpenNoDanglingLink(path, O_RDWR, true, dangling);
  if (fd_ >= 0) {
    writable_ = true;
    error_.clear();
  } else {
    const int first = errno;
    if (dangling) {
      error_ = "a symbolic link to a missing file (not followed)";
      return false;
    }
    fd_ = OpenNoDanglingLink(path, O_RDONLY, false, dangling);
    if (fd_ < 0) return FailToOpen(path, first);
    writable_ = false;
    error_ = std::strerror(first);
  }
  return RegularOnly();
}

bool File::OpenForReading(const std::string& path) {
  Close();
  writable_ = false;
  bool dangling = false;
  fd_ = OpenNoDanglingLink(path, O_RDONLY, false, dangling);
  if (fd_ < 0) return FailToOpen(path, errno);
  error_.clear();
  return RegularOnly();
}

bool File::OpenLockFile(const std::string& path) {
  Close();
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0222);
  if (fd_ < 0) return Fail();
  writable_ = true;
  error_.clear();
  return RegularOnly();
}

bool File::FailToOpen(const std::string& path, int error) {
  // A socket cannot be opened at all: say what it is.
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    error_ = NotARegularFile(st.st_mode);
    return false;
  }
  errno = error;
  return Fail();
}

bool File::RegularOnly() {
  struct stat st {};
  if (::fstat(fd_, &st) != 0) return Fail();
  if (const std::string why = NotARegularFile(st.st_mode); !why.empty()) {
    ::close(fd_);
    fd_ = -1;
    writable_ = false;
    error_ = why;
    return false;
  }
  return true;
}

namespace {

// Sets `lock` on the whole of `fd`, as a lock of this open file where the
// system has those (two opens in one process then exclude each other too),
// else as a lock of the process.
int SetLock(int fd, short type) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;  // from 0 to the end, however long
#ifdef F_OFD_SETLK
  if (::fcntl(fd, F_OFD_SETLK, &lock) == 0) return 0;
  if (errno != EINVAL) return -1;
#endif
  return ::fcntl(fd, F_SETLK, &lock);
}

}  // namespace

bool File::Lock(bool exclusive, int waitMillis) {
  constexpr int kStepMillis = 5;
  for (int waited = 0;; waited += kStepMillis) {
    if (SetLock(fd_, static_cast<short>(exclusive ? F_WRLCK : F_RDLCK)) == 0) return true;
    if (errno == EINTR) continue;
    // A file system that keeps no locks (ENOLCK): no one can hold one.
    if (errno != EAGAIN && errno != EACCES) return true;
    if (waited >= waitMillis) {
      error_ = "another program keeps it locked";
      return false;
    }
    const timespec step{0, kStepMillis * 1'000'000L};
    ::nanosleep(&step, nullptr);
  }
}

void File::Unlock() { SetLock(fd_, F_UNLCK); }

bool File::ReadAt(int64_t offset, std::vector<uint8_t>& out, size_t size) {
  out.assign(size, 0);
  size_t got = 0;
  while (got < size) {
    const ssize_t n = ::pread(fd_, out.data() + got, size - got, offset + static_cast<int64_t>(got));
    if (n < 0) {
      if (errno == EINTR) continue;
      out.resize(got);
      return Fail();
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  out.resize(got);
  return true;
}

bool File::WriteAt(int64_t offset, const std::vector<uint8_t>& bytes) {
  if (!writable_) {
    errno = EBADF;
    if (error_.empty()) return Fail();
    return false;
  }
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::pwrite(fd_, bytes.data() + done, bytes.size() - done, offset + static_cast<int64_t>(done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return Fail();
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

bool File::Truncate(int64_t size) {
  if (!writable_) {
    errno = EBADF;
    if (error_.empty()) return Fail();
    return false;
  }
  while (::ftruncate(fd_, size) != 0) {
    if (errno != EINTR) return Fail();
  }
  return true;
}

bool File::Sync() {
  // A device that cannot be synchronised (EINVAL) has nothing to flush.
  if (::fsync(fd_) != 0 && errno != EINVAL) return Fail();
  return true;
}

bool File::Close() {
  if (fd_ < 0) return true;
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) return Fail();
  return true;
}

int OpenRegularFileForReading(const std::string& path, std::string& error) {
  // O_NONBLOCK: opening a named pipe does not wait for a writer; it is
  // refused below with anything else that is not a regular file.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    error = std::strerror(errno);
    return -1;
  }
  struct stat st {};
  error = ::fstat(fd, &st) != 0 ? std::strerror(errno) : NotARegularFile(st.st_mode);
  if (error.empty() && ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) error = std::strerror(errno);
  if (!error.empty()) {
    ::close(fd);
    return -1;
  }
  return fd;
}

bool ReadRegularFile(const std::string& path, size_t most, std::string& text, std::string& error) {
  const int fd = OpenRegularFileForReading(path, error);
  if (fd < 0) return false;
  text.assign(most, '\0');
  size_t got = 0;
  while (got < most) {
    const ssize_t n = ::read(fd, text.data() + got, most - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) error = std::strerror(errno);
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  ::close(fd);
  text.resize(got);
  return error.empty();
}

std::string NotAFileToWrite(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return "";
  return NotARegularFile(st.st_mode);
}

}  // namespace platform
