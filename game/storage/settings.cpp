#include "game/storage/settings.h"

#include <algorithm>

#include "game/board/board.h"
#include "platform/file.h"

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
    if (theirs.bestTime[i] <= mine.bestTime[i]) {
      mine.bestTime[i] = theirs.bestTime[i];
      mine.bestName[i] = theirs.bestName[i];
    }
  }
}

std::vector<uint8_t> Encode(const SavedState& state) {
  std::vector<uint8_t> out;
  out.reserve(kFileSize);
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
  ApplyPreset(s);
  ClampBoard(s);
  return st;
}

namespace {
// How long a save or a load waits for another copy of the game that holds
// the file: a save takes well under a millisecond.
constexpr int kLockWaitMillis = 2000;
}  // namespace

bool OpenDirectly(platform::File& file, const std::string& path) { return file.OpenOrCreate(path); }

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
  file.Lock(false, kLockWaitMillis);
  if (!file.ReadAt(0, bytes, kFileSize)) {
    error = path + ": cannot read the settings file: " + file.Error() + " (using the defaults)";
    bytes.clear();
  }
  file.Close();
  return Decode(bytes);
}

bool SaveSettings(const std::string& path, SavedState& state, std::string& error, const FileOpener& open) {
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
  bool written = file.Lock(true, kLockWaitMillis);
  if (written) {
    if (file.ReadAt(0, now, kFileSize) && !now.empty()) KeepBetterRecords(state.records, Decode(now).records);
    written = file.WriteAt(0, Encode(state));
    file.Unlock();
  }
  if (!written || !file.Sync() || !file.Close()) {
    error = path + ": cannot write the settings file: " + file.Error() + "; the settings and best times were not saved";
    return false;
  }
  return true;
}

}  // namespace veska
