#pragma once
// Where a replayed game starts: its settings and its board's corner, as
// the header of a best game's replay holds them ("level=0 columns=9 rows=9
// mines=10 left=248 top=228").
#include <optional>
#include <string>

#include "game/storage/settings.h"

namespace veska {

struct ReplayedGame {
  Settings settings;
  int boardLeft = 0, boardTop = 0;
};
std::string ReplayedGameLine(const ReplayedGame& game);
// Nothing when the line is malformed or names a board the game cannot have.
std::optional<ReplayedGame> ParseReplayedGame(const std::string& line);

}  // namespace veska
