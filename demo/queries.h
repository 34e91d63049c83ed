#pragma once
// The query of a running TIRMOL, for the headless runner: state.
#include "demo/worm.h"
#include "platform/query.h"

namespace tirmol {

platform::QueryHandler DemoQueries(const WormDemo& demo);

}  // namespace tirmol
