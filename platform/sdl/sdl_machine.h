#pragma once
// The real machine: one SDL2 window, the mouse, the keyboard, the wall
// clock and the speaker through SDL audio.
#include <memory>
#include <string>

#include "platform/machine.h"

namespace platform {

class SdlMachine : public Machine {
 public:
  // Opens the window titled `title`. Returns nothing and sets `error` (one
  // line for the user) when there is no display.
  static std::unique_ptr<SdlMachine> Create(const std::string& title, std::string& error);
  ~SdlMachine() override;

 protected:
  void Pump() override;
  void PlayTone(int frequencyHz, double ticks) override;
  void ModeChanged() override;
  void KeyPolled() override;
  void IdleWait(bool inputWaiting) override;

 private:
  struct Impl;
  explicit SdlMachine(int64_t startMicros);
  uint32_t Compose(const MouseStatus& pointer);
  void PresentWithRenderer(bool wide, uint32_t border);
  void PresentToSurface(bool wide, uint32_t border);
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
