#pragma once
// The browser machine: a canvas, the page's pointer, touch and key events,
// WebAudio for the speaker, the page's clock, and VESKA.CFG kept in the
// browser's local storage. Built with emscripten; the program's loops run
// unchanged, suspended (ASYNCIFY) while they wait so that the page lives.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/machine.h"

namespace platform {

class WebMachine : public Machine {
 public:
  // startMicros: the time of day the clock starts from; persistName: the
  // program file kept in local storage ("" for none).
  WebMachine(int64_t startMicros, std::string persistName);

  // The local time of day now, from the page's clock.
  static int64_t LocalMicrosSinceMidnight();

  // Writes the kept file to local storage when its bytes changed.
  void Persist();
  // The program ended with `status`: the file is kept and the page told.
  void Ended(int status);

 protected:
  void Pump() override;
  void PlayTone(int frequencyHz, double ticks) override;
  void ModeChanged() override;
  void KeyPolled() override;
  void IdleWait(bool inputWaiting) override;

 private:
  void TakeEvents();
  void PresentIfDue(bool atOnce);

  std::string persistName_;
  std::vector<uint8_t> persisted_;
  std::vector<uint32_t> picture_;
  double startMs_ = 0, lastPresentMs_ = -1e9, lastYieldMs_ = 0;
  uint64_t shownGeneration_ = ~0ull;
  int shownX_ = -1, shownY_ = -1, shownVisibility_ = 1;
  VideoMode shownMode_ = VideoMode::Text80x25;
  bool inputSeen_ = false, presentPending_ = false, startedUp_ = false;
  int quietPasses_ = 0;
  uint64_t keyPolls_ = 0;
};

}  // namespace platform
