#pragma once
// The queries of a running VESKA2, for the headless runner's script
// language and the page's veska_query: state, board and records.
#include <string>

#include "game/play/game.h"
#include "platform/query.h"

namespace veska {

platform::QueryHandler GameQueries(const Game& game, const platform::Machine& machine);
// The `board` answer: a line per row, a "vs" pair per cell with v the
// value (0..8, * a mine, X the mine that was hit) and s the state (. covered,
// o open, F flagged), the pairs separated by blanks.
std::string BoardText(const Game& game);

}  // namespace veska
