#include "demo/worm.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "demo/icon.h"

namespace tirmol {

void WormDemo::Run() {
  StartUp();
  // Paced, each frame is followed by the machine's idle wait, which lets
  // the display show the changed picture at its next refresh.
  while (!Step()) {
    if (pace_ == Pace::kOnePerPicture) machine_.Idle();
  }
  End();
  machine_.Exit(0);
}

void WormDemo::StartUp() {
  machine_.SeedRandom(machine_.TimeOfDay());
  machine_.RegisterPeriodic([this] { OnSecond(); }, 18);
  machine_.PeriodicOn();
  machine_.SetIcon(kIconSize, kIconSize, WormIconArgb());
  svga_.SetMode(platform::Svga::kMode360x480);
  for (int k = 0; k < kOscillators; ++k) {
    const auto r1 = static_cast<float>(machine_.Random());
    const auto r2 = static_cast<float>(machine_.Random());
    oscSpeed[static_cast<size_t>(k)] = r1 * 8.0f - 4.0f;
    oscAngle[static_cast<size_t>(k)] = r2 * 360.0f;
  }
  for (size_t i = 0; i < kPoints; ++i) {
    wormColour[i] = static_cast<int16_t>((i & 63) + 31);
    wormX[i] = 10;
    wormY[i] = 10;
  }
  wormColour[0] = 128;
  wormLength = 0;
  wormGrowing = 1;
  svga_.SetBorder(128);
  svga_.FillScreen(128);
}

void WormDemo::Frame() {
  // The boxes drawn in turn, the tail's (in the background colour, which
  // wipes the oldest place) first.
  for (size_t i = 0; i <= static_cast<size_t>(wormLength); ++i) {
    const Box b = BoxFor(wormX[i], wormY[i]);
    svga_.FillBox(b.left, b.top, b.right, b.bottom, static_cast<uint8_t>(wormColour[i]));
  }

  // The rate, padded with blanks so a shorter count wipes a longer one.
  if (shownRate != rateTextOf) {
    rateText = std::to_string(shownRate);
    rateWidth = std::max(rateWidth, static_cast<int>(rateText.size()));
    rateText.resize(static_cast<size_t>(rateWidth), ' ');
    rateTextOf = shownRate;
  }
  svga_.DrawText(rateText.c_str(), rateWidth, 0, 469, 15, 128);

  // The body moves down one place.
  for (int i = 1; i <= wormLength; ++i) {
    wormX[static_cast<size_t>(i - 1)] = wormX[static_cast<size_t>(i)];
    wormY[static_cast<size_t>(i - 1)] = wormY[static_cast<size_t>(i)];
  }

  // The new head from the oscillators, in single precision.
  float x = 180.0f, y = 240.0f;
  for (size_t k = 0; k < kOscillators; ++k) {
    const float a = oscAngle[k] * 0.0174532942f;
    x += std::sin(a) * 7.0f;
    y -= std::cos(a) * 12.45308f;
    oscAngle[k] += oscSpeed[k];
    if (oscAngle[k] > 360.0f) oscAngle[k] = 0.0f;
    if (oscAngle[k] < 0.0f) oscAngle[k] = 360.0f;
  }

  // The head is not clamped; only its box is.
  const auto head = static_cast<size_t>(wormLength + wormGrowing);
  wormX[head] = static_cast<int16_t>(std::nearbyint(x));
  wormY[head] = static_cast<int16_t>(std::nearbyint(y));

  // The frame is counted; the worm grows until it has all its boxes.
  ++frameCount;
  if (wormLength < 40) {
    ++wormLength;
    if (wormLength == 40) wormGrowing = 0;
  }
}

bool WormDemo::PollKey() {
  // Closing the window (or SIGINT, SIGTERM) ends the demo as a key does.
  return !machine_.ReadKey().empty() || machine_.QuitRequested();
}

void WormDemo::OnSecond() {
  shownRate = frameCount;
  frameCount = 0;
}

void WormDemo::End() {
  machine_.PeriodicOff();
  machine_.SetMode(platform::VideoMode::Graphics640x200);
  machine_.SetMode(platform::VideoMode::Text80x25);
}

}  // namespace tirmol
