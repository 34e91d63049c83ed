#pragma once
// A binary file opened for reading and writing without truncation.
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

class File {
 public:
  File() = default;
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  ~File();

  // Opens `path` for reading and writing, creating it empty when missing.
  // When it cannot be written, tries to open it for reading only (Writable()
  // then says false). Returns false with Error() set when neither works.
  // Never waits (a named pipe with no writer), and refuses anything but a
  // regular file: a folder, a named pipe, a socket, a device. A symbolic
  // link to an existing file is followed; one whose target is missing is
  // not, so that no file is created where it points.
  bool OpenOrCreate(const std::string& path);
  // Opens an existing `path` for reading only, as OpenOrCreate does (never
  // waiting, a regular file only); false with Error() set otherwise.
  bool OpenForReading(const std::string& path);
  // Opens (or creates) a file that only serves to be locked, for writing
  // only: a file of no read permission, so that only those who may write
  // it can open it, and an exclusive lock is all they can take. Never
  // through a link; anything but a regular file refused.
  bool OpenLockFile(const std::string& path);
  bool IsOpen() const { return fd_ >= 0; }
  bool Writable() const { return writable_; }
  // From now on the file is treated as one that cannot be written, for
  // `why` (a machine that simulates a read-only file).
  void RefuseWrites(const std::string& why) {
    writable_ = false;
    error_ = why;
  }

  // Reads up to `size` bytes from `offset`; fewer at the end of the file.
  // Returns false with Error() set on a read error.
  bool ReadAt(int64_t offset, std::vector<uint8_t>& out, size_t size);
  // Writes all bytes at `offset`; false with Error() set otherwise.
  bool WriteAt(int64_t offset, const std::vector<uint8_t>& bytes);
  // Takes an advisory lock of the whole file, shared (for reading) or
  // exclusive (for writing), waiting at most `waitMillis` for another
  // program that holds one. False with Error() set when another program
  // held it all that time; true without a lock where the file system keeps
  // none.
  // Unlock() gives it back; closing the file does too.
  bool Lock(bool exclusive, int waitMillis);
  void Unlock();
  // Cuts the file to `size` bytes; false with Error() set otherwise.
  bool Truncate(int64_t size);
  // Makes the written bytes reach the disk.
  bool Sync();
  // Closes; false with Error() set when the system reports a failure.
  bool Close();

  // The system's reason for the last failure.
  const std::string& Error() const { return error_; }

 private:
  bool Fail();
  // Keeps the file open only when it is a regular one.
  bool RegularOnly();
  // Why `path` did not open: what it is when it is no regular file, else
  // the system's `error`.
  bool FailToOpen(const std::string& path, int error);
  int fd_ = -1;
  bool writable_ = false;
  std::string error_;
};

// Opens an existing regular file for reading (a link to one is followed),
// never waiting: a folder, a named pipe, a socket or a device is refused.
// The descriptor, or -1 with `error` saying why.
int OpenRegularFileForReading(const std::string& path, std::string& error);
// Reads at most `most` bytes of the regular file `path` (opened as above)
// into `text`; false with `error` set when it cannot be opened or read.
bool ReadRegularFile(const std::string& path, size_t most, std::string& text, std::string& error);
// Why `path` cannot be written as a file of the program's own: "" when it
// is missing or a regular file, else what it is (a folder, a named pipe).
std::string NotAFileToWrite(const std::string& path);

}  // namespace platform
