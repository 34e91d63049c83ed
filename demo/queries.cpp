#include "demo/queries.h"

#include <ostream>

namespace tirmol {

platform::QueryHandler DemoQueries(const WormDemo& d) {
  return [&d](const std::string& c, const std::string& rest, std::ostream& out, std::string& error) {
    if (c != "state") return false;
    if (rest.find_first_not_of(" \t\r") != std::string::npos) {
      error = "state takes nothing";
      return true;
    }
    out << "frameCount=" << d.frameCount << " shownRate=" << d.shownRate << " wormLength=" << d.wormLength
        << " wormGrowing=" << d.wormGrowing << " headX=" << d.wormX[static_cast<size_t>(d.wormLength)]
        << " headY=" << d.wormY[static_cast<size_t>(d.wormLength)] << '\n';
    return true;
  };
}

}  // namespace tirmol
