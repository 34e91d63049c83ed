#pragma once
// A script read one line at a time with bounded memory: never more than
// one line of at most kMaxLineBytes and one buffer of input are held.
#include <array>
#include <cstddef>
#include <functional>
#include <iosfwd>
#include <string>

#include "platform/script_line.h"

namespace platform {

class ScriptLines {
 public:
  // The longest line, without its newline.
  static constexpr size_t kMaxLineBytes = kMaxScriptLineBytes;

  // Fills up to `size` bytes of `buffer` with what can be read now: the
  // count, 0 at the end of the input, -1 on an error (errno says which).
  using Reader = std::function<long(char* buffer, size_t size)>;
  static Reader FromDescriptor(int fd);
  static Reader FromStream(std::istream& in);

  explicit ScriptLines(Reader read) : read_(std::move(read)) {}

  enum class Result {
    kLine,       // a whole line, without its newline
    kEnd,        // the input ended after a newline (or was empty)
    kTooLong,    // the line is longer than kMaxLineBytes: its start
    kNoNewline,  // the input ended inside this line
    kReadError,  // the input could not be read: Error() says why
  };
  Result Next(std::string& line);
  // The number of the line Next returned last, from 1.
  int Number() const { return number_; }
  const std::string& Error() const { return error_; }

 private:
  Reader read_;
  std::array<char, 4096> buffer_{};
  size_t at_ = 0, size_ = 0;
  int number_ = 0;
  std::string error_;
};

}  // namespace platform
