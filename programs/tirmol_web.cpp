// TIRMOL in a web page: its frames run in slices the page calls, so the
// page stays alive without suspending the program. The page's tests read
// the frame rate it shows (frames in its last second) through the export
// below (the build names it, cmake/web.cmake).
#include "demo/worm.h"
#include "platform/web/web_machine.h"

namespace {
const tirmol::WormDemo* running = nullptr;
}  // namespace

extern "C" {
int tirmol_shown_rate() { return running ? running->shownRate : 0; }
}

int main() {
  // Both live as long as the page: main returns at once, the slices go on.
  auto* machine = new platform::WebMachine(platform::WebMachine::LocalMicrosSinceMidnight(), "");
  auto* demo = new tirmol::WormDemo(*machine);
  running = demo;
  demo->StartUp();
  machine->RunInSlices([demo] { return demo->Step(); },
                       [demo, machine] {
                         demo->End();
                         machine->Ended(0);
                       });
  return 0;
}
