// In-process figures of the real game code on the headless machine.
#include <benchmark/benchmark.h>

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

void MainLoopPass(benchmark::State& state) {
  Fixture f(9, 9, 10);
  f.machine.Mouse().MoveTo(300, 300);
  for (auto _ : state) {
    f.game.MainLoopPass();
    f.machine.Idle();
  }
  state.SetItemsProcessed(state.iterations());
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
