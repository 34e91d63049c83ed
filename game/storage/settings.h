#pragma once
// The settings and best times, and the file "VESKA.CFG" that keeps them.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/file.h"

namespace veska {

// The levels: three preset boards and the player's own.
constexpr int kEasy = 0, kMedium = 1, kHard = 2, kCustom = 3;

constexpr size_t kNameLength = 19;
using Name = std::array<uint8_t, kNameLength>;  // code page 437, blank-padded

struct Settings {
  int16_t level = kEasy;  // kEasy .. kCustom
  int16_t columns = 9;
  int16_t rows = 9;
  int16_t mineCount = 10;
};

struct Records {
  std::array<int16_t, 3> bestTime{999, 999, 999};
  std::array<Name, 3> bestName{};
};

// Everything the file holds; the rest of the game reads it from here.
struct SavedState {
  Settings settings;
  Records records;
};

inline constexpr const char* kSettingsFileName = "VESKA.CFG";
inline constexpr size_t kFileSize = 71;
// Beside the file: the lock every save takes ("VESKA.CFG.lock"), and the
// saves that could not have it in time ("VESKA.CFG.pending-XXXXXX").
inline constexpr const char* kLockFileSuffix = ".lock";
inline constexpr const char* kPendingFileInfix = ".pending-";

// "Anônimo" padded with blanks.
Name DefaultName();
// A name from bytes: cut to 19, padded with blanks.
Name MakeName(const std::string& bytes);
// Blanks removed at the end and the start, left-aligned, padded again.
Name TrimmedName(const Name& raw);
bool IsBlank(const Name& name);

// Presets of levels 0..2: columns, rows, mines.
struct Preset {
  int16_t columns, rows, mineCount;
};
std::optional<Preset> PresetFor(int level);
// For a preset level, its board size and mine count; other levels keep
// theirs.
void ApplyPreset(Settings& settings);

// The range rules in their order: columns, rows, then the mine count.
void ClampBoard(Settings& settings);

// The 71 bytes of the file, field by field, little-endian.
std::vector<uint8_t> Encode(const SavedState& state);
// The state from the file's bytes (missing bytes read as zero), with names
// trimmed, bad records defaulted, presets applied and the ranges enforced.
SavedState Decode(const std::vector<uint8_t>& bytes);

// How the file is opened: by default straight through platform::File; the
// game passes its machine's way.
using FileOpener = std::function<bool(platform::File& file, const std::string& path)>;
bool OpenDirectly(platform::File& file, const std::string& path);

// Reads `path`, creating it empty when missing. Never fails: on a system
// error it returns the state of an empty file and sets `error` to a line for
// the user; a file that can be read but not written is still read. Saves
// left pending beside it are taken in (and written to it, and removed,
// when the lock can be had).
SavedState LoadSettings(const std::string& path, std::string& error, const FileOpener& open = OpenDirectly);
// Keeps in `mine`, per level, the better of its record and `theirs`: the
// lower time; on a tie, theirs.
void KeepBetterRecords(Records& mine, const Records& theirs);

// Writes the 71 bytes at the start of `path` (creating it, never truncating
// it) and makes them reach the disk. The records the file holds now are
// read first and the better of each level kept, in `state` too, so that
// another copy of the game that saved meanwhile loses nothing; the
// settings written are `state`'s. Every save holds the lock of the lock
// file beside it meanwhile; a program that may only read the file cannot
// take that lock. Returns false with `error` set when the bytes were not
// written; when only the lock could not be had (another program held it
// for two seconds), the bytes are kept in a pending file beside it, which
// the next load takes in, and `error` names it (so does `pending`).
bool SaveSettings(const std::string& path, SavedState& state, std::string& error, const FileOpener& open = OpenDirectly,
                  std::string* pending = nullptr);

}  // namespace veska
