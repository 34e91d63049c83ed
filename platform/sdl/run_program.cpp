#include "platform/sdl/run_program.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <vector>

#include "platform/command_line.h"
#include "platform/file.h"
#include "platform/local_date.h"
#include "platform/recording_target.h"
#include "platform/replacing_file.h"
#include "platform/replay_script.h"
#include "platform/sdl/sdl_machine.h"
#include "platform/standard_streams.h"

namespace platform {

namespace {

// "NAME HEX" of the file as it is now ("NAME -" when missing): as much of
// its start as the header's line holds (about 2 KB; a program reads far
// less of its settings file). It is opened as the program opens it, never
// waiting on a named pipe; nothing, with `error` set, when it is there but
// cannot be read.
std::optional<std::string> FileLine(const std::string& name, std::string& error) {
  struct stat st {};
  if (::stat(name.c_str(), &st) != 0 && errno == ENOENT) return name + " -";
  File file;
  std::vector<uint8_t> bytes;
  const size_t room = kMaxScriptLineBytes - std::string("# file:  ").size() - name.size();
  if (!file.OpenForReading(name) || !file.ReadAt(0, bytes, room / 2)) {
    error = file.Error();
    return std::nullopt;
  }
  std::string hex;
  static const char* kDigits = "0123456789abcdef";
  for (uint8_t b : bytes) {
    hex += kDigits[b >> 4];
    hex += kDigits[b & 15];
  }
  return name + ' ' + (hex.empty() ? "-" : hex);
}

// Writes the run's input as a replay as it comes. Its time 0 is the
// program's first look at the clock (a run replays from there); what came
// before waits until then.
class Recorder {
 public:
  // `out` is begun on the recording's file; it takes that name at the end.
  Recorder(Machine& machine, std::unique_ptr<ReplacingFile> out, std::string path, std::string file, bool frames)
      : machine_(machine), out_(std::move(out)), path_(std::move(path)), file_(std::move(file)), frames_(frames) {}

  void Take(const InputEvent& e) {
    if (failed_) return;
    if (!writer_) {
      const auto origin = machine_.FirstClockRead();
      if (!origin) {
        if (e.kind != InputEvent::Kind::Poll) early_.push_back(e);
        return;
      }
      Begin(*origin);
    }
    InputEvent shifted = e;
    shifted.micros -= origin_;
    Write(writer_->Add(shifted));
    // Clicks and keys reach the file at once, the rest at least every
    // quarter of a second: a run cut short keeps them.
    constexpr int64_t kFlushMicros = 250'000;
    if ((e.kind != InputEvent::Kind::Move && e.kind != InputEvent::Kind::Poll) || e.micros - flushed_ >= kFlushMicros) {
      Flush();
      flushed_ = e.micros;
    }
  }

  // The recording whole under its name, the file there before replaced.
  void End() {
    if (failed_) return;
    if (!writer_) Begin(0);
    Write(writer_->Finish(machine_.NowElapsed() - origin_));
    Flush();
    if (!failed_ && !out_->Commit()) Fail();
  }

 private:
  void Begin(int64_t origin) {
    origin_ = origin;
    const auto& info = machine_.Info();
    ReplayHeader h{info.program, info.version, info.date, machine_.StartMicros() + origin, "", file_};
    writer_.emplace(h.startMicros, frames_);
    Write(ReplayHeaderText(h));
    for (InputEvent e : early_) {
      e.micros = 0;
      Write(writer_->Add(e));
    }
    early_.clear();
  }
  void Write(const std::string& text) {
    if (!failed_) pending_ += text;
  }
  // What was written so far reaches the file (a run killed outright keeps
  // it in the file being written, beside the recording's name).
  void Flush() {
    if (failed_ || pending_.empty()) return;
    if (!out_->Append(pending_)) Fail();
    pending_.clear();
  }
  void Fail() {
    failed_ = true;
    machine_.Report(machine_.Info().program + ": cannot write the recording " + path_ + ": " + out_->Error() +
                    "; going on without it");
    out_->Abandon();
  }

  Machine& machine_;
  std::unique_ptr<ReplacingFile> out_;
  std::string pending_;
  std::string path_, file_;
  bool frames_;
  bool failed_ = false;
  int64_t origin_ = 0, flushed_ = 0;
  // Empty until Begin has the origin; Take and End go by it to tell whether the header is still to
  // be written.
  std::optional<ReplayWriter> writer_;
  std::vector<InputEvent> early_;
};

// A folder of its own for the program's files while a replay plays, with a
// copy of the file the replay's run found (or the one here now).
std::optional<std::string> ReplayFolder(const ProgramInfo& info, const ReplayHeader& header, std::string& error) {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/" + info.name + "-replay-XXXXXX";
  // mkdtemp replaces the X's in place, so pattern is the new folder's path afterwards.
  if (!mkdtemp(pattern.data())) {
    error = "cannot make a folder for the replay: " + std::string(std::strerror(errno));
    return std::nullopt;
  }
  if (info.file.empty()) return pattern;
  std::error_code ec;
  const std::string copy = pattern + "/" + info.file;
  const std::string prefix = info.file + ' ';
  // The header's line counts only if it names this very file, space included; otherwise the file
  // here now is copied. A recorded "-" leaves the folder empty.
  if (header.file.compare(0, prefix.size(), prefix) == 0) {
    const std::string hex = header.file.substr(prefix.size());
    if (hex != "-") {
      std::ofstream out(copy, std::ios::binary);
      for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out.put(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    }
  } else if (std::filesystem::exists(info.file, ec)) {
    std::filesystem::copy_file(info.file, copy, ec);
  }
  return pattern;
}

std::optional<Replay> LoadReplay(const ProgramInfo& info, const std::string& path, std::string& error) {
  std::string text, why;
  if (!ReadRegularFile(path, kMaxReplayBytes + 1, text, why)) {
    error = "cannot read the replay: " + why;
    return std::nullopt;
  }
  text.shrink_to_fit();  // the replay is kept as long as it plays: its size, no more
  auto replay = ReadReplay(std::move(text), info.programs, info.name, info.version, error);
  if (replay) {
    for (const ScriptLine& line : replay->lines) {
      if (line.kind == ScriptLine::Kind::Frames) {
        error = "a replay counted in frames plays only in " + info.name + "'s headless runner";
        return std::nullopt;
      }
    }
  }
  return replay;
}

// The command line: the window's options, the replay read, the recording
// opened. A status when the program is not to start.
std::optional<int> ReadCommandLine(int argc, char** argv, const ProgramInfo& info, WindowOptions& window,
                                   std::optional<Replay>& replay, std::unique_ptr<ReplacingFile>& recording,
                                   std::string& record, std::string& fileLine) {
  const std::vector<Switch> switches{{"whole-pixels", &window.wholePixels}, {"from-menu", &window.messageBoxes}};
  std::string replayPath;
  std::vector<FileOption> files{{"record", &record}};
  if (info.replays) files.push_back({"replay", &replayPath});
  if (auto status = HandleCommandLine({argv + 1, argv + argc}, info.name, info.usage, info.version, switches, files)) {
    return *status;
  }
  if (!record.empty() && !replayPath.empty()) {
    WriteMessage(info.name + ": --record and --replay do not go together (try " + info.name + " --help)");
    return 2;
  }
  std::string error;
  if (!replayPath.empty()) {
    replay = LoadReplay(info, replayPath, error);
    if (!replay) {
      WriteMessage(info.name + ": " + replayPath + ": " + error);
      return 2;
    }
  }
  if (!record.empty()) {
    std::vector<std::string> own = info.alsoWrites;
    if (!info.file.empty()) own.push_back(info.file);
    std::string why = WhyNotARecordingTarget(record, own);
    if (why.empty() && !info.file.empty()) {
      const auto line = FileLine(info.file, why);
      if (line) fileLine = *line;
      if (!line) why = "cannot read " + info.file + " for its line in the recording: " + why;
    }
    recording = std::make_unique<ReplacingFile>();
    if (why.empty() && !recording->Begin(record)) why = recording->Error();
    if (!why.empty()) {
      WriteMessage(info.name + ": cannot write the recording " + record + ": " + why);
      return 2;
    }
  }
  return std::nullopt;
}

}  // namespace

int RunProgram(int argc, char** argv, const ProgramInfo& info, const std::function<void(Machine&)>& program) {
  WindowOptions window;
  std::optional<Replay> replay;
  std::unique_ptr<ReplacingFile> recording;
  std::string record, fileLine;
  if (auto status = ReadCommandLine(argc, argv, info, window, replay, recording, record, fileLine)) return *status;
  std::string error;
  auto machine = SdlMachine::Create(info.name, info.title, window, error);
  if (!machine) {
    WriteMessage(info.name + ": " + error);
    return 1;
  }
  machine->SetRunInfo({info.name, info.version, LocalDate()});
  std::optional<Recorder> recorder;
  if (recording) {
    recorder.emplace(*machine, std::move(recording), record, fileLine, info.frames);
    machine->ObserveInput([&recorder](const InputEvent& e) { recorder->Take(e); });
  }
  std::string folder;
  if (replay) {
    auto made = ReplayFolder(info, replay->header, error);
    if (!made) {
      WriteMessage(info.name + ": " + error);
      return 1;
    }
    folder = *made;
    machine->PlayReplay(*replay, folder);
    replay.reset();  // the machine's player has its lines: no second copy while it plays
  }
  int status = 0;
  try {
    program(*machine);
  } catch (const ProgramExit& e) {
    status = e.status;
  }
  if (recorder) recorder->End();
  if (!folder.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  return status;
}

}  // namespace platform
