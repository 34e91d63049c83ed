// Best-game replays: the game's input from its start to a new best time,
// kept beside the settings file, and a replayed game's start.

#include "game/play/replay.h"

#include <iterator>

#include "game/play/game.h"
#include "game/play/player_messages.h"
#include "game/window/layout.h"
#include "platform/files_beside.h"
#include "platform/script_line.h"

namespace veska {

// The labels and their order are a contract with ParseReplayedGame, which matches the six words by
// position, so a change here needs the same change in its names array.
std::string ReplayedGameLine(const ReplayedGame& g) {
  const Settings& s = g.settings;
  return "level=" + std::to_string(s.level) + " columns=" + std::to_string(s.columns) +
         " rows=" + std::to_string(s.rows) + " mines=" + std::to_string(s.mineCount) +
         " left=" + std::to_string(g.boardLeft) + " top=" + std::to_string(g.boardTop);
}

std::optional<ReplayedGame> ParseReplayedGame(const std::string& line) {
  const std::vector<std::string> words = platform::Words(line);
  const char* names[] = {"level=", "columns=", "rows=", "mines=", "left=", "top="};
  if (words.size() != std::size(names)) return std::nullopt;
  long values[6] = {};
  for (size_t i = 0; i < 6; ++i) {
    const std::string& word = words[i];
    if (word.rfind(names[i], 0) != 0) return std::nullopt;
    const std::string digits = word.substr(std::string(names[i]).size());
    if (digits.empty() || digits.size() > 4 || digits.find_first_not_of("0123456789") != std::string::npos) {
      return std::nullopt;
    }
    values[i] = std::stol(digits);
  }
  ReplayedGame g;
  g.settings = {static_cast<int16_t>(values[0]), static_cast<int16_t>(values[1]), static_cast<int16_t>(values[2]),
                static_cast<int16_t>(values[3])};
  g.boardLeft = static_cast<int>(values[4]);
  g.boardTop = static_cast<int>(values[5]);
  // Only a board the game could have had: its level and sizes as the
  // settings allow them, and its window on the screen.
  Settings checked = g.settings;
  if (checked.level > 3) return std::nullopt;
  ApplyPreset(checked);
  ClampBoard(checked);
  const Settings& s = g.settings;
  if (checked.columns != s.columns || checked.rows != s.rows || checked.mineCount != s.mineCount) return std::nullopt;
  if (g.boardLeft < layout::kFrameLeft || g.boardTop < layout::kFrameTop ||
      g.boardLeft + layout::kCell * s.columns + layout::kFrameRight > layout::kScreenRight ||
      g.boardTop + layout::kCell * s.rows + layout::kFrameBottom > layout::kScreenBottom) {
    return std::nullopt;
  }
  return g;
}

void Game::StartReplayedGame() {
  auto g = ParseReplayedGame(machine_.Info().game);
  if (!g) return;
  settings_ = g->settings;
  PlaceWindow();
  geometry_.MoveBoardTo(g->boardLeft, g->boardTop);
  NewGame();
}

namespace {

// A pending replay waits beside its name as "VESKA-N.REP.pending-S-XXXXXX",
// S the record's seconds.
std::string PendingReplayInfix(int seconds) { return kPendingFileInfix + std::to_string(seconds) + "-"; }

std::string ReplayPath(const platform::Machine& machine, int level) {
  return machine.FilePath("VESKA-" + std::to_string(level + 1) + ".REP");
}

}  // namespace

void Game::TakeBestGameReplay() {
  const std::string path = ReplayPath(machine_, settings_.level);
  auto script = recorder_.Script(ReplayedGameLine({settings_, geometry_.BoardLeft(), geometry_.BoardTop()}));
  if (!script) {
    machine_.ReportToPlayer("VESKA2: the game was too long to keep its replay in " + path, ReplayTooLongText(path));
    bestReplay_.reset();
    return;
  }
  bestReplay_ = BestGameReplay{path, settings_.level, records_.bestTime[static_cast<size_t>(settings_.level)],
                               std::move(*script)};
}

void Game::WriteBestGameReplay() {
  if (!bestReplay_) return;
  const BestGameReplay replay = std::move(*bestReplay_);
  bestReplay_.reset();
  // Another copy of the game may have saved a better time (or the same)
  // since this game was won: the file keeps that one, and this game is
  // not the level's best.
  if (records_.bestTime[static_cast<size_t>(replay.level)] != replay.seconds) {
    machine_.ReportToPlayer("VESKA2: the record of " + std::to_string(replay.seconds) +
                                " s was beaten meanwhile by another copy of the game; its replay was not kept",
                            ReplayBeatenText(replay.seconds));
    return;
  }
  std::string error;
  if (!machine_.ReplaceFile(replay.path, replay.script, error)) {
    machine_.ReportToPlayer("VESKA2: cannot write " + replay.path + ": " + error, CannotSaveReplayText(replay.path));
  }
}

void Game::KeepBestGameReplayPending() {
  if (!bestReplay_) return;
  std::string made, error;
  if (!platform::WriteNewFileBeside(bestReplay_->path, PendingReplayInfix(bestReplay_->seconds), bestReplay_->script,
                                    made, error)) {
    machine_.ReportToPlayer("VESKA2: cannot keep the replay beside " + bestReplay_->path + ": " + error,
                            CannotSaveReplayText(bestReplay_->path));
  }
}

void Game::PlacePendingReplays() {
  // Only once the pending saves are in the file: until then it does not
  // hold their records.
  if (!platform::FilesBeside(settingsPath_, kPendingFileInfix).empty()) return;
  for (int level = 0; level < 3; ++level) {
    const std::string path = ReplayPath(machine_, level);
    std::vector<std::string> pending = platform::FilesBeside(path, kPendingFileInfix);
    if (pending.empty()) continue;
    // The newest of the replays of the record the file keeps takes the
    // name; the others (records beaten since) go.
    const std::string ours = path + PendingReplayInfix(records_.bestTime[static_cast<size_t>(level)]);
    for (auto it = pending.rbegin(); it != pending.rend(); ++it) {
      if (it->compare(0, ours.size(), ours) != 0) continue;
      if (!platform::MoveOver(*it, path)) {
        machine_.ReportToPlayer("VESKA2: cannot write " + path + " from " + *it, CannotSaveReplayText(path));
      }
      pending.erase(std::next(it).base());
      break;
    }
    platform::RemoveFiles(pending);
  }
}

}  // namespace veska
