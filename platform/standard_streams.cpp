#include "platform/standard_streams.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>

namespace platform {

void GuardStandardStreams() {
  std::signal(SIGPIPE, SIG_IGN);
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free descriptor is this one: the lower ones are open.
    const int opened = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    if (opened >= 0 && opened != fd) {
      ::dup2(opened, fd);
      ::close(opened);
    }
  }
}

void WriteMessage(const std::string& line) {
  // A pipe or terminal that reports room takes PIPE_BUF bytes without
  // waiting; longer lines are cut to that.
  std::string text = line.substr(0, PIPE_BUF - 1) + '\n';
  std::fflush(stderr);
  pollfd p{2, POLLOUT, 0};
  if (::poll(&p, 1, 0) != 1 || (p.revents & POLLOUT) == 0) return;
  ssize_t n;
  do {
    n = ::write(2, text.data(), text.size());
  } while (n < 0 && errno == EINTR);
}

}  // namespace platform
