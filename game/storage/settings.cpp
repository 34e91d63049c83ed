#include "game/storage/settings.h"

#include <algorithm>

#include "game/board/board.h"
#include "platform/file.h"
#include "platform/files_beside.h"

namespace veska {

Name DefaultName() { return MakeName("An\x93nimo"); }

Name MakeName(const std::string& bytes) {
  Name n;
  n.fill(' ');
  std::copy_n(bytes.begin(), std::min(bytes.size(), kNameLength), n.begin());
  return n;
}

std::optional<Preset> PresetFor(int level) {
  switch (level) {
    case kEasy: return Preset{9, 9, 10};
    case kMedium: return Preset{16, 16, 40};
    case kHard: return Preset{30, 16, 99};
    default: return std::nullopt;
  }
}

void ApplyPreset(Settings& s) {
  if (auto p = PresetFor(s.level)) {
    s.columns = p->columns;
    s.rows = p->rows;
    s.mineCount = p->mineCount;
  }
}

void ClampBoard(Settings& s) {
  if (s.columns < Board::kMinColumns) s.columns = Board::kMinColumns;
  if (s.rows < Board::kMinRows) s.rows = Board::kMinRows;
  if (s.columns > Board::kMaxColumns) s.columns = Board::kMaxColumns;
  if (s.rows > Board::kMaxRows) s.rows = Board::kMaxRows;
  if (s.mineCount < 10) s.mineCount = 10;
  const int most = (s.columns - 1) * (s.rows - 1);
  if (most < s.mineCount) s.mineCount = static_cast<int16_t>(most);
}

namespace {

void Put16(std::vector<uint8_t>& out, int16_t v) {
  const auto u = static_cast<uint16_t>(v);
  out.push_back(static_cast<uint8_t>(u & 0xFF));
  out.push_back(static_cast<uint8_t>(u >> 8));
}

int16_t Get16(const std::vector<uint8_t>& in, size_t at) {
  auto byte = [&](size_t i) -> uint16_t { return i < in.size() ? in[i] : 0; };
  return static_cast<int16_t>(static_cast<uint16_t>(byte(at) | (byte(at + 1) << 8)));
}

}  // namespace

Name TrimmedName(const Name& raw) {
  // The end is found first and bounds the second scan, so an all-blank name stops at 0 and stays
  // blank. Only spaces are trimmed; zero bytes count as text.
  size_t end = kNameLength;
  while (end > 0 && raw[end - 1] == ' ') --end;
  size_t start = 0;
  while (start < end && raw[start] == ' ') ++start;
  Name n;
  n.fill(' ');
  std::copy(raw.begin() + static_cast<std::ptrdiff_t>(start), raw.begin() + static_cast<std::ptrdiff_t>(end),
            n.begin());
  return n;
}

bool IsBlank(const Name& name) {
  return std::all_of(name.begin(), name.end(), [](uint8_t b) { return b == ' '; });
}

void KeepBetterRecords(Records& mine, const Records& theirs) {
  for (size_t i = 0; i < 3; ++i) {
    // A time of 0 or less would win here; Decode has already turned those into 999 when
    // SaveSettings passes the file's records in.
    if (theirs.bestTime[i] <= mine.bestTime[i]) {
      mine.bestTime[i] = theirs.bestTime[i];
      mine.bestName[i] = theirs.bestName[i];
    }
  }
}

std::vector<uint8_t> Encode(const SavedState& state) {
  std::vector<uint8_t> out;
  out.reserve(kFileSize);
  // The order and widths must match Decode's offsets: 8 bytes of settings, then three records of 2
  // + 19 bytes, 71 in all.
  Put16(out, state.settings.level);
  Put16(out, state.settings.columns);
  Put16(out, state.settings.rows);
  Put16(out, state.settings.mineCount);
  for (size_t i = 0; i < 3; ++i) {
    Put16(out, state.records.bestTime[i]);
    out.insert(out.end(), state.records.bestName[i].begin(), state.records.bestName[i].end());
  }
  return out;
}

SavedState Decode(const std::vector<uint8_t>& bytes) {
  SavedState st;
  Settings& s = st.settings;
  s.level = Get16(bytes, 0);
  s.columns = Get16(bytes, 2);
  s.rows = Get16(bytes, 4);
  s.mineCount = Get16(bytes, 6);
  size_t at = 8;
  for (size_t i = 0; i < 3; ++i) {
    st.records.bestTime[i] = Get16(bytes, at);
    Name raw{};
    for (size_t k = 0; k < kNameLength; ++k) raw[k] = at + 2 + k < bytes.size() ? bytes[at + 2 + k] : 0;
    st.records.bestName[i] = TrimmedName(raw);
    if (st.records.bestTime[i] <= 0 || IsBlank(st.records.bestName[i])) {
      st.records.bestTime[i] = 999;
      st.records.bestName[i] = DefaultName();
    }
    at += 2 + kNameLength;
  }
  // Presets overwrite the stored size for levels 0 to 2, so the file's own numbers count only for
  // other levels; clamping comes last to bound those.
  ApplyPreset(s);
  ClampBoard(s);
  return st;
}

namespace {

// How long a save or a load waits for another copy of the game that holds
// the file: a save takes well under a millisecond.
constexpr int kLockWaitMillis = 2000;

std::string LockPath(const std::string& path) { return path + kLockFileSuffix; }

// The lock every copy of the game takes to write the file, and to read it
// whole: on its lock file, which only those who may write can open, so
// that a program that may only read the file can never hold up a save.
// Where the lock file cannot be had (a folder the player may not write),
// the file itself is locked. False when another program held the lock
// all the while.
bool LockForWriting(platform::File& lock, platform::File& file, const std::string& path, int waitMillis) {
  if (lock.OpenLockFile(LockPath(path))) return lock.Lock(true, waitMillis);
  return file.Writable() && file.Lock(true, waitMillis);
}

// The 71 bytes of each pending file, in their order.
std::vector<std::vector<uint8_t>> ReadPendingFiles(const std::vector<std::string>& pending) {
  std::vector<std::vector<uint8_t>> all;
  for (const std::string& name : pending) {
    platform::File file;
    std::vector<uint8_t> bytes;
    // A pending file is whole or not there: anything shorter is not one.
    if (file.OpenForReading(name) && file.ReadAt(0, bytes, kFileSize) && bytes.size() == kFileSize) {
      all.push_back(std::move(bytes));
    }
  }
  return all;
}

}  // namespace

bool OpenDirectly(platform::File& file, const std::string& path) { return file.OpenOrCreate(path); }

namespace {

// Takes in a save's bytes: its settings, and the better records.
void MergeSaved(SavedState& state, const std::vector<uint8_t>& bytes) {
  const SavedState theirs = Decode(bytes);
  state.settings = theirs.settings;
  KeepBetterRecords(state.records, theirs.records);
}

}  // namespace

SavedState LoadSettings(const std::string& path, std::string& error, const FileOpener& open) {
  error.clear();
  platform::File file;
  std::vector<uint8_t> bytes;
  if (!open(file, path)) {
    error = path + ": cannot open the settings file: " + file.Error() + " (using the defaults)";
    return Decode(bytes);
  }
  // Not half of another copy's save; should the lock not come, the file is
  // read all the same.
  platform::File lock;
  const bool locked = LockForWriting(lock, file, path, kLockWaitMillis);
  if (!file.ReadAt(0, bytes, kFileSize)) {
    error = path + ": cannot read the settings file: " + file.Error() + " (using the defaults)";
    bytes.clear();
  }
  SavedState state = Decode(bytes);
  // Saves that could not have the lock in their time wait beside the file:
  // they are taken in now (the better records, and the settings of the
  // last), and written to the file when this load has the lock; otherwise
  // they stay for the next start, and this run's saves keep them too.
  const std::vector<std::string> pending = platform::FilesBeside(path, kPendingFileInfix);
  if (pending.empty()) return state;
  for (const auto& saved : ReadPendingFiles(pending)) MergeSaved(state, saved);
  if (locked && error.empty() && file.Writable() && file.WriteAt(0, Encode(state)) && file.Sync()) {
    platform::RemoveFiles(pending);
  }
  return state;
}

bool SaveSettings(const std::string& path, SavedState& state, std::string& error, const FileOpener& open,
                  std::string* pending) {
  error.clear();
  platform::File file;
  if (!open(file, path) || !file.Writable()) {
    error = path + ": cannot write the settings file: " + file.Error() + "; the settings and best times were not saved";
    return false;
  }
  // Another copy of the game saving at the same moment waits for this one
  // to be written, and then reads it: neither loses the other's records.
  // An empty file holds no records; a file that cannot be read now keeps
  // the program's own.
  std::vector<uint8_t> now;
  platform::File lock;
  if (!LockForWriting(lock, file, path, kLockWaitMillis)) {
    // Another program holds the lock (stopped, or hung): what this save
    // holds waits beside the file, whole, until a start can merge it.
    const std::vector<uint8_t> bytes = Encode(state);
    std::string made, why;
    if (platform::WriteNewFileBeside(path, kPendingFileInfix, std::string(bytes.begin(), bytes.end()), made, why)) {
      if (pending) *pending = made;
      error = path + ": another program keeps it locked; the settings and best times are kept in " + made +
              " until the next start";
    } else {
      error = path + ": another program keeps it locked, and " + path + kPendingFileInfix +
              "... cannot be written: " + why + "; the settings and best times were not saved";
    }
    return false;
  }
  if (file.ReadAt(0, now, kFileSize) && !now.empty()) KeepBetterRecords(state.records, Decode(now).records);
  const bool written = file.WriteAt(0, Encode(state));
  lock.Close();
  file.Unlock();
  if (!written || !file.Sync() || !file.Close()) {
    error = path + ": cannot write the settings file: " + file.Error() + "; the settings and best times were not saved";
    return false;
  }
  return true;
}

}  // namespace veska
