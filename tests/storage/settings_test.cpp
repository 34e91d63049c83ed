/*
 * Pins the 71-byte layout of the settings file and how LoadSettings and SaveSettings treat odd,
 * failing or contended files. Tests build the bytes by hand with FileBytes and AddRecord, write
 * them into a fresh folder, call the real functions and compare both the returned state and the
 * bytes on disk. The locking tests add a second party, either a HeldLock in this process or a
 * forked child, and use a pipe, a pause or a join to fix the order of events. A save that cannot
 * get the lock leaves a pending file, which a later load merges in.
 */
#include "game/storage/settings.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <memory>
#include <thread>

#include "platform/files_beside.h"
#include "tests/support/support.h"

using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;
using veska::LoadSettings;
using veska::SaveSettings;

namespace {

// Builds the 8-byte head of the file: four 16-bit fields, low byte first. 500 is 0x01F4 and
// becomes F4 01; -100 is 0xFF9C and becomes 9C FF.
std::vector<uint8_t> FileBytes(int16_t level, int16_t columns, int16_t rows, int16_t mines) {
  std::vector<uint8_t> b;
  for (int16_t v : {level, columns, rows, mines}) {
    b.push_back(static_cast<uint8_t>(v & 0xFF));
    b.push_back(static_cast<uint8_t>(static_cast<uint16_t>(v) >> 8));
  }
  return b;
}

// Appends one 21-byte record: the time in two bytes, low first, then exactly 19 name bytes. A
// shorter name is filled with blanks, a longer one would be cut. Three records after the 8-byte
// head make 8 + 3 * 21 = 71 bytes.
void AddRecord(std::vector<uint8_t>& b, int16_t time, const std::string& name) {
  b.push_back(static_cast<uint8_t>(time & 0xFF));
  b.push_back(static_cast<uint8_t>(static_cast<uint16_t>(time) >> 8));
  std::string n = name;
  n.resize(19, ' ');
  b.insert(b.end(), n.begin(), n.end());
}

std::string NameOf(const veska::Name& n) { return std::string(n.begin(), n.end()); }

// Seven characters and 12 blanks give the full 19. The escape ends after 93 because the n that
// follows is no hex digit.
const std::string kDefault = std::string("An\x93nimo") + std::string(12, ' ');

}  // namespace

// Each case is a whole file and the state expected from it. Bad contents are never an error here:
// they are clamped or replaced by defaults, and the error text stays empty.
TEST(Settings, Loading) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    int level, columns, rows, mines;
    std::string name0;
    int time0;
  };
  std::vector<Case> cases;
  cases.push_back({"empty file: the easy board", {}, 0, 9, 9, 10, kDefault, 999});
  // 40 columns come down to 30 and 5 rows go up to 9; the 500 mines then come down to 232, which
  // is (30 - 1) * (9 - 1) for the clamped size, not the stored one.
  cases.push_back({"8 bytes, custom 40x5 with 500 mines", FileBytes(3, 40, 5, 500), 3, 30, 9, 232, kDefault, 999});
  cases.push_back({"level 1 whatever the size", FileBytes(1, 3, 99, 7), 1, 16, 16, 40, kDefault, 999});
  cases.push_back({"level 2", FileBytes(2, 9, 9, 10), 2, 30, 16, 99, kDefault, 999});
  cases.push_back({"level 7 stays, its size clamped", FileBytes(7, 50, 50, 5), 7, 30, 24, 10, kDefault, 999});
  cases.push_back({"custom minimum", FileBytes(3, -4, 0, -100), 3, 9, 9, 10, kDefault, 999});
  auto with = [](int16_t t, const std::string& n) {
    auto b = FileBytes(0, 0, 0, 0);
    AddRecord(b, t, n);
    return b;
  };
  cases.push_back({"blanks around a name", with(120, "  Ana"), 0, 9, 9, 10, "Ana" + std::string(16, ' '), 120});
  // A record is taken or dropped as a whole: without a name the time of 57 is lost too, and in the
  // next two cases a time of zero or less drops the name Bob.
  cases.push_back({"a blank name", with(57, ""), 0, 9, 9, 10, kDefault, 999});
  cases.push_back({"a negative time", with(-5, "Bob"), 0, 9, 9, 10, kDefault, 999});
  cases.push_back({"time 0", with(0, "Bob"), 0, 9, 9, 10, kDefault, 999});
  cases.push_back({"a time above 999 stays", with(5000, "Bob"), 0, 9, 9, 10, "Bob" + std::string(16, ' '), 5000});
  // Only blanks count as an empty name. Zero bytes are kept as they are, so this record survives
  // with its time of 7.
  auto zeros = FileBytes(0, 0, 0, 0);
  zeros.push_back(7);
  zeros.push_back(0);
  zeros.insert(zeros.end(), 19, 0);
  cases.push_back({"19 zero bytes are a name", zeros, 0, 9, 9, 10, std::string(19, '\0'), 7});
  auto cut = with(33, "Zed");
  // 8 bytes of head, 2 of time and 10 of name remain: "Zed" and seven blanks. The nine missing
  // bytes read as zeros, and the time of 33 still counts.
  cut.resize(20);  // the name is cut off after 10 bytes: zeros in its place
  cases.push_back({"a name cut off", cut, 0, 9, 9, 10, "Zed" + std::string(7, ' ') + std::string(9, '\0'), 33});

  for (const Case& c : cases) {
    TempDir dir;
    const std::string path = dir.File("VESKA.CFG");
    WriteFile(path, c.bytes);
    std::string error;
    const veska::SavedState s = LoadSettings(path, error);
    EXPECT_EQ(error, "") << c.what;
    EXPECT_EQ(s.settings.level, c.level) << c.what;
    EXPECT_EQ(s.settings.columns, c.columns) << c.what;
    EXPECT_EQ(s.settings.rows, c.rows) << c.what;
    EXPECT_EQ(s.settings.mineCount, c.mines) << c.what;
    EXPECT_EQ(NameOf(s.records.bestName[0]), c.name0) << c.what;
    EXPECT_EQ(s.records.bestTime[0], c.time0) << c.what;
    // No case holds more than one record, so the third level must still have its defaults.
    EXPECT_EQ(s.records.bestTime[2], 999) << c.what;
    EXPECT_EQ(NameOf(s.records.bestName[2]), kDefault) << c.what;
  }
}

TEST(Settings, NoFileIsCreatedEmptyAndSavedAsSeventyOneBytes) {
  TempDir dir;
  const std::string path = dir.File("VESKA.CFG");
  std::string error;
  // Loading a missing file creates it with no bytes and reports nothing; the 71 bytes appear only
  // with the first save.
  veska::SavedState s = LoadSettings(path, error);
  EXPECT_EQ(error, "");
  ASSERT_TRUE(std::filesystem::exists(path));
  EXPECT_EQ(std::filesystem::file_size(path), 0u);
  ASSERT_TRUE(SaveSettings(path, s, error)) << error;
  const auto bytes = ReadFile(path);
  ASSERT_EQ(bytes.size(), 71u);
  std::vector<uint8_t> want = FileBytes(0, 9, 9, 10);
  for (int i = 0; i < 3; ++i) AddRecord(want, 999, kDefault);
  EXPECT_EQ(bytes, want);
  // 999 is 0x03E7, so the low byte E7 comes first, at offset 8.
  EXPECT_EQ(bytes[8], 0xE7);
  EXPECT_EQ(bytes[9], 0x03);
  EXPECT_EQ(bytes[12], 0x93) << "the o with a circumflex at offset 10 + 2";
}

TEST(Settings, SavePutsEveryFieldAtItsOffsetAndKeepsALongerFilesTail) {
  TempDir dir;
  const std::string path = dir.File("VESKA.CFG");
  // Read as a 16-bit time, AB AB is negative and so no record, which lets all three of the
  // program's times win the merge. The same value past offset 70 shows whether the tail was
  // touched.
  std::vector<uint8_t> old(100, 0xAB);
  WriteFile(path, old);
  veska::SavedState s;
  // The values lie outside the playable range on purpose: a save writes them unclamped, and the
  // two bytes of 0x1234 differ, so a swapped order would show. -2 is FE FF.
  s.settings = {3, 0x1234, 20, -2};
  s.records.bestTime = {1, 0x0203, 0x03E6};  // all better than the old file's (none)
  s.records.bestName = {veska::MakeName("A"), veska::MakeName("B"), veska::MakeName(std::string(19, 'C'))};
  std::string error;
  ASSERT_TRUE(SaveSettings(path, s, error)) << error;
  const auto b = ReadFile(path);
  ASSERT_EQ(b.size(), 100u);
  // Records start at 8, 29 and 50, each with its name two bytes further on. Offset 70 is the last
  // byte of the third name, and 71 the first of the old tail.
  const std::pair<size_t, uint8_t> fields[] = {{0, 3},     {1, 0},     {2, 0x34}, {3, 0x12},  {4, 20},    {6, 0xFE},
                                               {7, 0xFF},  {8, 1},     {9, 0},    {10, 'A'},  {11, ' '},  {28, ' '},
                                               {29, 0x03}, {30, 0x02}, {31, 'B'}, {50, 0xE6}, {51, 0x03}, {52, 'C'},
                                               {70, 'C'},  {71, 0xAB}, {99, 0xAB}};
  for (auto [at, v] : fields) EXPECT_EQ(b[at], v) << "offset " << at;
}

TEST(Settings, FailuresKeepTheGameGoingAndSaySo) {
  if (geteuid() == 0) {
    // Root ignores permissions; only the directory and the full device apply.
  }
  {  // A directory of that name.
    TempDir dir;
    const std::string path = dir.File("VESKA.CFG");
    std::filesystem::create_directory(path);
    std::string error;
    auto s = LoadSettings(path, error);
    EXPECT_NE(error.find("VESKA.CFG"), std::string::npos);
    EXPECT_NE(error.find("directory"), std::string::npos) << error;
    EXPECT_EQ(s.settings.columns, 9);
    EXPECT_FALSE(SaveSettings(path, s, error));
    EXPECT_NE(error.find("not saved"), std::string::npos) << error;
  }
  {  // A device, through a link: not a file to keep anything in.
    TempDir dir;
    const std::string path = dir.File("VESKA.CFG");
    std::filesystem::create_symlink("/dev/full", path);
    std::string error;
    auto s = LoadSettings(path, error);
    EXPECT_EQ(s.records.bestTime[0], 999);
    EXPECT_NE(error.find("not a regular file (a device)"), std::string::npos) << error;
    EXPECT_FALSE(SaveSettings(path, s, error));
    EXPECT_NE(error.find("not a regular file (a device)"), std::string::npos) << error;
  }
  {  // A write that fails: the file may not grow (a full disk says so too).
    TempDir dir;
    const std::string path = dir.File("VESKA.CFG");
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    // The size limit holds for the whole process, so it is set in a child, which sends the outcome
    // back through the pipe.
    const pid_t child = fork();
    if (child == 0) {
      // By default this signal would kill the child at the first refused write; ignored, the write
      // fails with an error that SaveSettings can report.
      signal(SIGXFSZ, SIG_IGN);
      const rlimit none{0, 0};
      // With a limit of 0 an empty file can still be created, but no byte can be written to it.
      // Pipes are not limited, so the message gets through.
      setrlimit(RLIMIT_FSIZE, &none);
      std::string error;
      auto s = LoadSettings(path, error);
      const bool saved = SaveSettings(path, s, error);
      error = (saved ? "saved" : error);
      (void)!write(pipeFds[1], error.data(), error.size());
      // Leaves without running destructors or exit handlers, which belong to the parent's copy of
      // the test.
      _exit(0);
    }
    // While the parent holds a write end of its own, the read loop below would never see the end
    // of the data.
    close(pipeFds[1]);
    std::string said;
    char buffer[512];
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) said.append(buffer, static_cast<size_t>(n));
    close(pipeFds[0]);
    waitpid(child, nullptr, 0);
    EXPECT_NE(said.find("File too large; the settings and best times were not saved"), std::string::npos) << said;
  }
  if (geteuid() != 0) {  // Permissions mean nothing to root.
    TempDir dir;
    const std::string path = dir.File("VESKA.CFG");
    auto bytes = FileBytes(1, 0, 0, 0);
    WriteFile(path, bytes);
    chmod(path.c_str(), 0444);
    std::string error;
    auto s = LoadSettings(path, error);
    EXPECT_EQ(s.settings.columns, 16) << "a read-only file is still read";
    EXPECT_FALSE(SaveSettings(path, s, error));
    chmod(dir.path().c_str(), 0555);
    TempDir other;
    chmod(other.path().c_str(), 0555);
    // The file does not exist and the folder takes no new entries, so creating it fails.
    LoadSettings(other.File("VESKA.CFG"), error);
    EXPECT_NE(error.find("Permission denied"), std::string::npos) << error;
  }
}

TEST(Settings, ASaveKeepsTheBetterRecordOfTheFileAndTheProgram) {
  TempDir dir;
  const std::string path = dir.File("VESKA.CFG");
  // Another copy of the game wrote these meanwhile.
  auto bytes = FileBytes(2, 30, 16, 99);
  AddRecord(bytes, 5, "ANA");
  AddRecord(bytes, 999, "An\x93nimo");
  AddRecord(bytes, 20, "OLD");
  // The records end at offset 71; the nine bytes up to 80 stand for a tail that the save must
  // leave alone.
  bytes.resize(80, 0x5A);
  WriteFile(path, bytes);
  veska::SavedState s;
  s.settings = {1, 16, 16, 40};
  // Against the file's 5, 999 and 20: 7 loses, 30 wins, and 20 ties, each level decided by itself.
  // Names differ on both sides so that a time kept with the wrong name shows.
  s.records.bestTime = {7, 30, 20};
  s.records.bestName = {veska::MakeName("BOB"), veska::MakeName("BOB"), veska::MakeName("NEW")};
  std::string error;
  ASSERT_TRUE(SaveSettings(path, s, error)) << error;
  const struct {
    int16_t time;
    const char* name;
  } want[] = {{5, "ANA"}, {30, "BOB"}, {20, "OLD"}};  // lower wins; a tie keeps the file's
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(s.records.bestTime[i], want[i].time) << i << ": the program's records are the merged ones too";
    EXPECT_EQ(NameOf(s.records.bestName[i]), NameOf(veska::MakeName(want[i].name))) << i;
  }
  const auto saved = ReadFile(path);
  ASSERT_EQ(saved.size(), 80u) << "the tail is kept";
  EXPECT_EQ(saved[0], 1) << "the settings are the saving program's";
  EXPECT_EQ(saved[79], 0x5A);
  const auto back = veska::Decode(saved);
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(back.records.bestTime[i], want[i].time) << i;
}

namespace {

// Another copy's lock of the settings file's lock file, as a saving copy
// of the game holds it, until the end of the scope.
class HeldLock {
 public:
  // The lock file is made write-only, as a write lock needs just a descriptor open for writing. A
  // failed open leaves fd_ negative and taken() false.
  explicit HeldLock(const std::string& path)
      : fd_(open((path + veska::kLockFileSuffix).c_str(), O_WRONLY | O_CREAT, 0222)) {
    // Zeroed fields matter: start and length 0 cover the whole file, and this kind of lock
    // requires l_pid to be 0.
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    // The lock belongs to this open file description, not to the process, so it also blocks a save
    // made by another thread of the same test. The call does not wait: a lock held elsewhere
    // leaves taken_ false.
    taken_ = fd_ >= 0 && fcntl(fd_, F_OFD_SETLK, &lock) == 0;
  }
  // Closing the descriptor is what gives the lock back.
  ~HeldLock() {
    if (fd_ >= 0) close(fd_);
  }
  HeldLock(const HeldLock&) = delete;
  HeldLock& operator=(const HeldLock&) = delete;
  bool taken() const { return taken_; }
  // Gives the lock back before the scope ends. Setting fd_ to -1 keeps the destructor from closing
  // the same number again, which could by then belong to another file.
  void Release() {
    close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
  // Tells whether the constructor got the lock; Release does not reset it.
  bool taken_ = false;
};

}  // namespace

TEST(Settings, ASaveWaitsForAnotherSavesLockAndThenKeepsItsRecord) {
  TempDir dir;
  const std::string path = dir.File("VESKA.CFG");
  WriteFile(path, {});
  HeldLock other(path);
  ASSERT_TRUE(other.taken());
  veska::SavedState mine;
  mine.records.bestTime[1] = 50;
  mine.records.bestName[1] = veska::MakeName("MINE");
  std::string error;
  bool saved = false;
  // The thread writes saved, error and mine, so the test reads them only after the join.
  std::thread save([&] { saved = SaveSettings(path, mine, error); });
  // The other copy writes its record while it holds the lock; this save
  // must not have read the file before.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(ReadFile(path).size(), 0u) << "written while another copy held the lock";
  auto theirs = FileBytes(0, 9, 9, 10);
  AddRecord(theirs, 40, "THEIRS");
  AddRecord(theirs, 999, "An\x93nimo");
  AddRecord(theirs, 999, "An\x93nimo");
  WriteFile(path, theirs);
  // The other copy's record must be on disk before the lock goes, as the waiting save may read the
  // file at once. It then merges 40 on level 0 with its own 50 on level 1; had it read the empty
  // file earlier, the 40 would be lost.
  other.Release();
  save.join();
  ASSERT_TRUE(saved) << error;
  const auto back = veska::Decode(ReadFile(path));
  EXPECT_EQ(back.records.bestTime[0], 40);
  EXPECT_EQ(NameOf(back.records.bestName[0]), NameOf(veska::MakeName("THEIRS")));
  EXPECT_EQ(back.records.bestTime[1], 50);
}

TEST(Settings, ALockThatIsNeverGivenBackKeepsTheSavePendingUntilTheNextStart) {
  TempDir dir;
  const std::string path = dir.File("VESKA.CFG");
  auto before = FileBytes(0, 9, 9, 10);
  AddRecord(before, 30, "OLD");
  AddRecord(before, 999, "An\x93nimo");
  AddRecord(before, 999, "An\x93nimo");
  WriteFile(path, before);
  // Held by pointer so that the lock can be dropped in the middle of the loop below.
  auto other = std::make_unique<HeldLock>(path);
  ASSERT_TRUE(other->taken());
  veska::SavedState s;
  s.settings = {1, 16, 16, 40};
  s.records.bestTime[1] = 50;
  s.records.bestName[1] = veska::MakeName("MINE");
  std::string error;
  EXPECT_FALSE(SaveSettings(path, s, error));
  EXPECT_NE(error.find("VESKA.CFG: another program keeps it locked; the settings and best times are kept in " + path +
                       ".pending-"),
            std::string::npos)
      << error;
  EXPECT_NE(error.find("until the next start"), std::string::npos) << error;
  EXPECT_EQ(ReadFile(path), before) << "written while another copy held the lock";
  // A start while the lock is still held takes the pending save in, after
  // a while, without writing; one after it was given back writes it.
  for (bool held : {true, false}) {
    // The order of the passes matters: the first must leave the pending file in place for the
    // second to write and remove.
    if (!held) other.reset();
    error.clear();
    const auto loaded = LoadSettings(path, error);
    EXPECT_EQ(error, "") << held;
    EXPECT_EQ(loaded.records.bestTime[0], 30) << held;
    EXPECT_EQ(loaded.records.bestTime[1], 50) << held;
    EXPECT_EQ(loaded.settings.level, 1) << held;
    // While the lock is held, the 50 is in the loaded state only and the file still says 999.
    EXPECT_EQ(veska::Decode(ReadFile(path)).records.bestTime[1], held ? 999 : 50) << held;
    EXPECT_EQ(platform::FilesBeside(path, veska::kPendingFileInfix).size(), held ? 1u : 0u) << held;
  }
  EXPECT_EQ(veska::Decode(ReadFile(path)).settings.level, 1);
}

TEST(Settings, NoReaderOrStoppedCopyCostsARecord) {
  // Whatever holds a lock while this copy saves: a program that may only
  // read the file holding a shared lock on it (or trying to on the lock
  // file), another copy stopped while it holds the lock. Each record set
  // meanwhile is on the disk in the end.
  const bool root = geteuid() == 0;
  const struct {
    const char* what;
    bool stopped;  // a copy stopped in the lock; else a reader
  } cases[] = {{"a reader's shared lock", false}, {"a copy stopped while it holds the lock", true}};
  for (const auto& c : cases) {
    TempDir dir;
    const std::string path = dir.File("VESKA.CFG");
    WriteFile(path, {});
    {
      // The lock file is there as the first save made it.
      veska::SavedState first;
      std::string error;
      // Made before the fork, so the child meets a lock file with the permissions the game itself
      // gives it.
      ASSERT_TRUE(SaveSettings(path, first, error)) << error;
    }
    // The child may run as another user: it must be able to enter the folder and read the file,
    // but not write it.
    chmod(dir.path().c_str(), 0755);
    chmod(path.c_str(), 0644);
    // The parent waits on this pipe until the child has its lock or has failed, so the save cannot
    // run too early.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    if (child == 0) {
      close(ready[0]);
      char answer = 'y';
      if (c.stopped) {
        HeldLock lock(path);
        answer = lock.taken() ? 'y' : 'n';
        if (write(ready[1], &answer, 1) != 1) _exit(1);
        // A stopped process keeps its descriptors open, and so its lock. Once continued, it ends
        // on the next line and the system releases the lock.
        raise(SIGSTOP);
        _exit(0);
      }
      // A reader: no permission to write the file nor the lock file
      // (given up root where it is root).
      if (root && (setgid(65534) != 0 || setuid(65534) != 0)) answer = 'n';
      const int fd = open(path.c_str(), O_RDONLY);
      struct flock lock {};
      lock.l_type = F_RDLCK;
      lock.l_whence = SEEK_SET;
      if (fd < 0 || fcntl(fd, F_OFD_SETLK, &lock) != 0) answer = 'n';
      // On the lock file it cannot even open.
      const int lockFd = open((path + veska::kLockFileSuffix).c_str(), O_RDONLY);
      // Answer l means the reader got a lock on the lock file, which could hold up every save; the
      // check on the answer then fails the test.
      if (lockFd >= 0 && fcntl(lockFd, F_OFD_SETLK, &lock) == 0) answer = 'l';
      if (write(ready[1], &answer, 1) != 1) _exit(1);
      pause();
      _exit(0);
    }
    close(ready[1]);
    char answer = 0;
    ASSERT_EQ(read(ready[0], &answer, 1), 1) << c.what;
    close(ready[0]);
    // Only a reader that could not be set up skips the test; a stopped copy without its lock fails
    // at the check below.
    if (!c.stopped && answer == 'n') {
      kill(child, SIGKILL);
      waitpid(child, nullptr, 0);
      GTEST_SKIP() << "cannot run a reader that may not write the file";
    }
    EXPECT_EQ(answer, 'y') << c.what << ": the reader locked the lock file";
    veska::SavedState mine;
    mine.records.bestTime[2] = 77;
    mine.records.bestName[2] = veska::MakeName("MINE");
    std::string error;
    const bool saved = SaveSettings(path, mine, error);
    // A shared lock on the settings file itself does not stop a save, but a held lock file does.
    // The save then returns false, and the record reaches the file with the load at the end.
    EXPECT_EQ(saved, !c.stopped) << c.what << ": " << error;
    if (!c.stopped) {
      EXPECT_EQ(veska::Decode(ReadFile(path)).records.bestTime[2], 77) << c.what;
    }
    // The stopped copy goes on (and ends); the next start keeps the record.
    kill(child, c.stopped ? SIGCONT : SIGKILL);
    // Returns only when the child has ended, so its lock is gone before the load below.
    waitpid(child, nullptr, 0);
    LoadSettings(path, error);
    EXPECT_EQ(veska::Decode(ReadFile(path)).records.bestTime[2], 77) << c.what << ": the record on disk afterwards";
  }
}
