// TIRMOL in a web page: its frames run in slices the page calls, so the
// page stays alive without suspending the program.
#include "demo/worm.h"
#include "platform/web/web_machine.h"

int main() {
  // Both live as long as the page: main returns at once, the slices go on.
  auto* machine = new platform::WebMachine(platform::WebMachine::LocalMicrosSinceMidnight(), "");
  auto* demo = new tirmol::WormDemo(*machine);
  demo->StartUp();
  machine->RunInSlices([demo] { return demo->Step(); },
                       [demo, machine] {
                         demo->End();
                         machine->Ended(0);
                       });
  return 0;
}
