#pragma once
// The queries the headless runners add to the script language.
#include "demo/worm.h"
#include "game/play/game.h"
#include "platform/headless/script_engine.h"

namespace tools {

// state, board and records of a running VESKA2.
platform::QueryHandler VeskaQueries(const veska::Game& game, const platform::Machine& machine);
// state of a running TIRMOL.
platform::QueryHandler TirmolQueries(const tirmol::WormDemo& demo);

}  // namespace tools
