// In-process figures of the real game code on the headless machine.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "game/play/game.h"
#include "platform/headless/headless_machine.h"

namespace {

struct Fixture {
  Fixture(int columns, int rows, int mines) : game(machine) {
    game.StartUp();
    game.UseSettings({3, static_cast<int16_t>(columns), static_cast<int16_t>(rows), static_cast<int16_t>(mines)});
    game.PlaceWindow();
    game.NewGame();
  }
  platform::HeadlessMachine machine;
  veska::Game game;
};

// The idle pass: a new game's board under a still pointer, no key, no
// button, the clock off. The first pass takes the pointer's move; the
// passes measured must take no input and draw nothing, which the "idle"
// counter says (1 when they did not).
void MainLoopPass(benchmark::State& state) {
  Fixture f(9, 9, 10);
  f.machine.Mouse().MoveTo(300, 300);
  f.game.MainLoopPass();
  f.machine.Idle();
  const uint64_t taken = f.game.input().Taken();
  const uint8_t* pixels = f.machine.Screen16().Pixels();
  const std::vector<uint8_t> screen(pixels, pixels + platform::Vga16::kWidth * platform::Vga16::kHeight);
  for (auto _ : state) {
    f.game.MainLoopPass();
    f.machine.Idle();
  }
  state.SetItemsProcessed(state.iterations());
  const bool idle = f.game.input().Taken() == taken && std::equal(screen.begin(), screen.end(), pixels) &&
                    f.game.board().State() == veska::GameState::Idle && f.game.geometry().InBoard(300, 300) &&
                    !f.game.timer().Running();
  state.counters["idle"] = idle ? 1 : 0;
}
BENCHMARK(MainLoopPass);

void FloodReveal30x24(benchmark::State& state) {
  Fixture f(30, 24, 10);
  for (auto _ : state) {
    state.PauseTiming();
    f.game.NewGame();
    // No mines laid: the flood opens all of the board.
    state.ResumeTiming();
    f.game.FloodReveal(15, 12);
  }
}
BENCHMARK(FloodReveal30x24)->Unit(benchmark::kMicrosecond);

void NewGame30x24(benchmark::State& state) {
  Fixture f(30, 24, 99);
  for (auto _ : state) f.game.NewGame();
}
BENCHMARK(NewGame30x24)->Unit(benchmark::kMicrosecond);

// The game's own start-up, up to its first picture (settings, pictures,
// icon, the first board), on a new machine each time.
void StartUp(benchmark::State& state) {
  for (auto _ : state) {
    platform::HeadlessMachine machine;
    veska::Game game(machine);
    game.StartUp();
    benchmark::DoNotOptimize(machine.Screen16().Pixels());
  }
}
BENCHMARK(StartUp)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
