/*
 * Hands out a script line by line from a Reader, which fills a buffer from a descriptor or a
 * stream. Next refills the buffer when at_ reaches size_, so a line may span several reads and one
 * read may hold several lines. Every result but kEnd advances the line number, so a message can
 * name the line that failed.
 */
#include "platform/headless/script_lines.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <istream>

namespace platform {

ScriptLines::Reader ScriptLines::FromDescriptor(int fd) {
  return [fd](char* buffer, size_t size) -> long {
    ssize_t n;
    do {
      n = ::read(fd, buffer, size);
    } while (n < 0 && errno == EINTR);
    return static_cast<long>(n);
  };
}

ScriptLines::Reader ScriptLines::FromStream(std::istream& in) {
  return [&in](char* buffer, size_t size) -> long {
    // What is there without waiting, or at least one byte.
    std::streambuf* b = in.rdbuf();
    // in_avail can give 0 or -1; raised to 1, it makes sgetn wait for a byte or return 0 at the
    // end.
    const std::streamsize ready = std::max<std::streamsize>(b->in_avail(), 1);
    const std::streamsize n = b->sgetn(buffer, std::min(static_cast<std::streamsize>(size), ready));
    return static_cast<long>(n);
  };
}

ScriptLines::Result ScriptLines::Next(std::string& line) {
  line.clear();
  bool started = false;  // bytes of this line were read
  while (true) {
    if (at_ == size_) {
      const long n = read_(buffer_.data(), buffer_.size());
      if (n < 0) {
        error_ = std::strerror(errno);
        ++number_;
        return Result::kReadError;
      }
      if (n == 0) {
        if (!started) return Result::kEnd;
        ++number_;
        return Result::kNoNewline;
      }
      at_ = 0;
      size_ = static_cast<size_t>(n);
    }
    started = true;
    const char* from = buffer_.data() + at_;
    const char* end = buffer_.data() + size_;
    const char* newline = std::find(from, end, '\n');
    // One byte over the limit is enough to prove a line too long: after 4000 bytes there is room
    // for 97, and a line of exactly 4096 still passes.
    const size_t room = kMaxLineBytes + 1 - line.size();
    const size_t take = std::min(static_cast<size_t>(newline - from), room);
    line.append(from, take);
    at_ += take;
    if (line.size() > kMaxLineBytes) {
      ++number_;
      return Result::kTooLong;
    }
    if (newline != end) {
      ++at_;  // the newline
      ++number_;
      return Result::kLine;
    }
  }
}

}  // namespace platform
