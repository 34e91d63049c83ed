#pragma once
// The last game of a VESKA2 run in the RawVF text format that players'
// tools read (docs/replays.md).
#include <optional>
#include <string>

#include "game/play/game.h"

namespace veska {

// The game the machine's input log holds: header, board and events, the
// times in seconds from the first left press on the board. Nothing, with
// `error` set, when no game was played on the board.
std::optional<std::string> RawVfText(const Game& game, const platform::Machine& machine, std::string& error);

}  // namespace veska
