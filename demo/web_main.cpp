// TIRMOL in a web page.
#include "demo/worm.h"
#include "platform/web/web_machine.h"

// Plays the demo on a web machine; Run never returns, so ProgramExit brings the status out to
// Ended.
int main() {
  platform::WebMachine machine(platform::WebMachine::LocalMicrosSinceMidnight(), "");
  tirmol::WormDemo demo(machine);
  int status = 0;
  try {
    demo.Run();
  } catch (const platform::ProgramExit& e) {
    status = e.status;
  }
  machine.Ended(status);
  return status;
}
