#pragma once
// TIRMOL: a worm of boxes on the 360x480 256-colour screen, driven by a sum
// of 100 random oscillators, with the frames of the last second shown.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "platform/machine.h"
#include "platform/svga/svga.h"

namespace tirmol {

class WormDemo {
 public:
  static constexpr int kPoints = 41;
  static constexpr int kOscillators = 100;

  // How the frames are paced: as fast as the machine draws them (the true
  // rate, the default), or one frame per picture the display shows, so
  // that the worm can be watched as it wanders.
  enum class Pace { kFree, kOnePerPicture };

  explicit WormDemo(platform::Machine& machine, Pace pace = Pace::kFree)
      : machine_(machine), svga_(machine), pace_(pace) {}

  // Start-up, frames until a key, the ending; does not return.
  [[noreturn]] void Run();
  void StartUp();
  // One frame: the boxes, the rate, the body, the new head, the counts.
  void Frame();
  // A frame, then the key poll: true when the demo is to end.
  bool Step() {
    Frame();
    return PollKey();
  }
  // Takes a waiting key; true when there was one, or when the system asked
  // the program to end.
  bool PollKey();
  // Back to the text screen.
  void End();
  // The once-per-second handler.
  void OnSecond();

  struct Box {
    int16_t left, top, right, bottom;
  };
  // The box of point i, clamped to the screen. Inline: it runs 41 times a
  // frame.
  static Box BoxFor(int x, int y) {
    auto clampX = [](int v) { return static_cast<int16_t>(std::min(std::max(v, 0), 359)); };
    auto clampY = [](int v) { return static_cast<int16_t>(std::min(std::max(v, 0), 479)); };
    const int top = static_cast<int>(std::nearbyint(static_cast<float>(y) - 17.790115f));
    const int bottom = static_cast<int>(std::nearbyint(static_cast<float>(y) + 17.790115f));
    return {clampX(x - 10), clampY(top), clampX(x + 10), clampY(bottom)};
  }

  std::array<float, kOscillators> oscAngle{}, oscSpeed{};
  std::array<int16_t, kPoints> wormX{}, wormY{}, wormColour{};
  int16_t wormLength = 0, wormGrowing = 1;
  // Frame counts are wider than 16 bits: today's machines draw far more
  // than 32767 frames a second.
  int32_t frameCount = 0, shownRate = 0;
  // The width of the rate field: 4, or the most digits shown so far.
  int rateWidth = 4;
  // The rate as drawn, made again only when the rate changes.
  std::string rateText;
  int32_t rateTextOf = -1;

 private:
  platform::Machine& machine_;
  platform::Svga svga_;
  Pace pace_;
};

}  // namespace tirmol
