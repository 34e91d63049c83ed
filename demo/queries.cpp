/*
 * Answers the query `state` with one line of the demo's counters and its head position, read
 * afresh at each call.
 */
#include "demo/queries.h"

#include <string>

namespace tirmol {

// The handler holds a reference to the demo, which must outlive it.
platform::QueryHandler DemoQueries(const WormDemo& d) {
  return [&d](const std::string& c, const std::string& rest, std::string& out, std::string& error) {
    if (c != "state") return false;
    if (rest.find_first_not_of(" \t\r") != std::string::npos) {
      error = "state takes nothing";
      return true;
    }
    const auto n = [](int v) { return std::to_string(v); };
    // wormLength indexes the newest head: the first frame writes place 1, then raises the length
    // to 1.
    out += "frameCount=" + n(d.frameCount) + " shownRate=" + n(d.shownRate) + " wormLength=" + n(d.wormLength) +
           " wormGrowing=" + n(d.wormGrowing) + " headX=" + n(d.wormX[static_cast<size_t>(d.wormLength)]) +
           " headY=" + n(d.wormY[static_cast<size_t>(d.wormLength)]) + '\n';
    return true;
  };
}

}  // namespace tirmol
