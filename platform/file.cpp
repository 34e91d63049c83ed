#include "platform/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace platform {

File::~File() {
  if (fd_ >= 0) ::close(fd_);
}

bool File::Fail() {
  error_ = std::strerror(errno);
  return false;
}

bool File::OpenOrCreate(const std::string& path) {
  Close();
  fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd_ >= 0) {
    writable_ = true;
  } else {
    const int first = errno;
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) {
      errno = first;
      return Fail();
    }
    writable_ = false;
    error_ = std::strerror(first);
  }
  struct stat st {};
  if (::fstat(fd_, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd_);
    fd_ = -1;
    errno = EISDIR;
    return Fail();
  }
  return true;
}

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

}  // namespace platform
