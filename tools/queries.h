#pragma once
// The queries the headless runners add to the script language.
#include "demo/worm.h"
#include "game/play/game.h"
#include "platform/query.h"

namespace tools {

// state, board and records of a running VESKA2.
platform::QueryHandler VeskaQueries(const veska::Game& game, const platform::Machine& machine);
// The `board` answer: a line per row, a "vs" pair per cell with v the
// value (0..8, * a mine, X the mine that was hit) and s the state (. covered,
// o open, F flagged), the pairs separated by blanks.
std::string BoardText(const veska::Game& game);
// state of a running TIRMOL.
platform::QueryHandler TirmolQueries(const tirmol::WormDemo& demo);

}  // namespace tools
