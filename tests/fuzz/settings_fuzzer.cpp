// Arbitrary bytes as the settings file: loading must bring every value
// into range, and what is saved must load back unchanged.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/storage/settings.h"

namespace {

const std::string& Dir() {
  static const std::string dir = [] {
    // In memory where there is a memory file system: every run syncs.
    char shm[] = "/dev/shm/veska-fuzz-XXXXXX";
    char tmp[] = "/tmp/veska-fuzz-XXXXXX";
    // mkdtemp writes the chosen name over the X's, so both templates are writable arrays and not
    // string literals.
    char* tmpl = access("/dev/shm", W_OK) == 0 ? shm : tmp;
    if (!mkdtemp(tmpl)) std::abort();
    // Static because the exit handler captures nothing and runs after this function has returned.
    // It is built before the handler is registered, so it is destroyed only after the handler has
    // run.
    static std::string made = tmpl;
    std::atexit([] {
      std::remove((made + "/VESKA.CFG").c_str());
      // rmdir takes only an empty folder, so the file has to go first.
      rmdir(made.c_str());
    });
    return made;
  }();
  return dir;
}

void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "settings fuzzer: %s\n", what);
    std::abort();
  }
}

void CheckRanges(const veska::SavedState& s) {
  const auto& st = s.settings;
  Check(st.columns >= 9 && st.columns <= 30, "columns out of range");
  Check(st.rows >= 9 && st.rows <= 24, "rows out of range");
  // The upper limit depends on the board: 64 mines for 9 by 9, 667 for 30 by 24.
  Check(st.mineCount >= 10 && st.mineCount <= (st.columns - 1) * (st.rows - 1), "mines out of range");
  for (size_t i = 0; i < 3; ++i) {
    Check(s.records.bestTime[i] > 0, "a time that is not positive");
    Check(s.records.bestName[i].size() == 19, "a name not 19 bytes");
    Check(s.records.bestName[i][0] != ' ', "a name not left-aligned");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = Dir() + "/VESKA.CFG";
  // Opening with "wb" empties the file, so no bytes of a longer earlier input remain.
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  if (size) std::fwrite(data, 1, size, f);
  std::fclose(f);

  std::string error;
  veska::SavedState first = veska::LoadSettings(path, error);
  Check(error.empty(), "a readable file reported an error");
  CheckRanges(first);

  Check(veska::SaveSettings(path, first, error), "saving failed");
  const veska::SavedState second = veska::LoadSettings(path, error);
  // Compared with the first load, not with the input, because loading may already have corrected
  // values.
  Check(veska::Encode(second) == veska::Encode(first), "the saved values did not load back unchanged");
  return 0;
}
