// The SDL machine's speaker: a square wave queued on the sound device.
#include <SDL.h>

#include <vector>

#include "platform/sdl/sdl_machine_impl.h"

namespace platform {

void SdlMachine::PlayTone(int frequencyHz, double ticks) {
  Impl& d = *impl_;
  if (!d.audioTried) {
    // The sound device is opened at the first tone, so that start-up does
    // not wait for it; without one the program goes on silently.
    d.audioTried = true;
    Quietly([&d] {
      if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
      SDL_AudioSpec want{}, have{};
      want.freq = 44100;
      want.format = AUDIO_S16SYS;
      want.channels = 1;
      want.samples = 512;
      d.audio = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
      if (d.audio != 0) {
        d.audioRate = have.freq;
        SDL_PauseAudioDevice(d.audio, 0);
      }
    });
    if (d.audio == 0) Machine::Report(d.name + ": no sound device, so no sound");  // not worth a box
  }
  if (d.audio == 0 || frequencyHz <= 0 || ticks <= 0) return;
  const double seconds = ticks * Clock::kTickDenominator / Clock::kTickNumerator;
  const int n = static_cast<int>(seconds * d.audioRate);
  std::vector<int16_t> samples(static_cast<size_t>(n));
  const double half = d.audioRate / (2.0 * frequencyHz);
  for (int i = 0; i < n; ++i) {
    samples[static_cast<size_t>(i)] = static_cast<int16_t>((static_cast<int>(i / half) % 2) ? -6000 : 6000);
  }
  SDL_QueueAudio(d.audio, samples.data(), static_cast<Uint32>(samples.size() * sizeof(int16_t)));
}

}  // namespace platform
