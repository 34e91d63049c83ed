#pragma once
// A file written whole beside its name and put in its place only once it
// is complete: the bytes go to a new file in the same folder, reach the
// disk, and that file is renamed over the old one. Whoever reads the name
// meanwhile, or after the program is killed at any moment, finds the old
// file or the new one, whole. A link or anything else in its place is
// replaced, never written through; a full disk leaves the old file as it
// was.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class ReplacingFile {
 public:
  ReplacingFile() = default;
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;
  // A file begun and not committed is removed.
  ~ReplacingFile();

  // Starts the new file for `path`: ".NAME.XXXXXX" in its folder. False
  // with Error() set when the folder cannot take it.
  bool Begin(const std::string& path);
  bool Begun() const { return fd_ >= 0; }
  // Appends to the new file; false with Error() set (the file is then
  // given up: nothing more is written and Commit fails).
  bool Append(std::string_view bytes);
  // Makes the new file reach the disk and renames it over `path`; false
  // with Error() set, the old file left as it was.
  bool Commit();
  // The same under the name `name` instead, which must be new: false when
  // a file has it already.
  bool CommitUnder(const std::string& name);
  // Removes the new file; the old one stays.
  void Abandon();

  // The new file's name while it is being written.
  const std::string& TemporaryPath() const { return temporary_; }
  // The system's reason for the last failure.
  const std::string& Error() const { return error_; }

 private:
  bool Fail(int error);
  bool Finish(const std::string& name, bool replace);
  int fd_ = -1;
  std::string path_, temporary_, error_;
};

// Makes the changes to the entries of `path`'s folder reach the disk,
// where the system can.
void SyncFolderOf(const std::string& path);

// The whole of `bytes` as the file `path`, as above. False with `error`
// set to the system's reason.
bool ReplaceFile(const std::string& path, std::string_view bytes, std::string& error);

}  // namespace platform
