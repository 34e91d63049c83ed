#include "platform/clock.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/headless/headless_machine.h"
#include "platform/periodic_event.h"

using platform::Clock;
using platform::EventState;
using platform::PeriodicEvent;

TEST(Clock, TicksAtTheBiosRateWithTickResolution) {
  Clock clock(0);
  EXPECT_EQ(clock.TicksSinceMidnight(), 0u);
  clock.SetElapsed(54'925);  // just under one tick (54925.4 us)
  EXPECT_EQ(clock.TicksSinceMidnight(), 0u);
  clock.SetElapsed(54'926);
  EXPECT_EQ(clock.TicksSinceMidnight(), 1u);
  clock.SetElapsed(1'000'000);
  EXPECT_EQ(clock.TicksSinceMidnight(), 18u);
  EXPECT_FLOAT_EQ(clock.TimeOfDay(), static_cast<float>(18 * 65536.0 / 1193182.0));
  clock.SetElapsed(3600LL * 1'000'000);
  EXPECT_EQ(clock.TicksSinceMidnight(), 65543u);
}

TEST(Clock, PassesMidnightBackToZero) {
  Clock clock(86'400'000'000 - 1'000'000);  // 23:59:59
  EXPECT_GT(clock.TicksSinceMidnight(), Clock::kTicksPerDay - 20);
  EXPECT_GT(clock.TimeOfDay(), 86398.0f);
  clock.SetElapsed(1'100'000);
  EXPECT_EQ(clock.TicksSinceMidnight(), 1u);
  EXPECT_LT(clock.TimeOfDay(), 0.1f);
  EXPECT_EQ(clock.MonotonicTicks(), Clock::kTicksPerDay + 1) << "the event counts on";
}

TEST(Clock, ElapsedAtTickIsTheFirstMicrosecondOfThatTick) {
  Clock clock(43'200'000'000);
  const int64_t first = clock.MonotonicTicks();
  for (int64_t n = first; n < first + 40; ++n) {
    const int64_t at = clock.ElapsedAtTick(n + 1);
    clock.SetElapsed(at);
    EXPECT_EQ(clock.MonotonicTicks(), n + 1);
    clock.SetElapsed(at - 1);
    EXPECT_EQ(clock.MonotonicTicks(), n);
    clock.SetElapsed(at);
  }
}

TEST(PeriodicEvent, ThreeStates) {
  int runs = 0;
  PeriodicEvent e;
  e.Register([&] { ++runs; }, 18);
  e.Poll(100);
  EXPECT_EQ(runs, 0) << "registered off";

  e.On(100);  // a fresh period: due at 118
  e.Poll(117);
  EXPECT_EQ(runs, 0);
  e.Poll(118);
  EXPECT_EQ(runs, 1);
  e.Poll(136);
  EXPECT_EQ(runs, 2);

  e.Hold();  // the period goes on; due events are remembered, one at most
  e.Poll(154);
  e.Poll(172);
  EXPECT_EQ(runs, 2);
  EXPECT_TRUE(e.Remembered());
  e.On(180);  // held -> on keeps the period and runs the remembered one at once
  EXPECT_EQ(runs, 3);
  e.Poll(189);
  EXPECT_EQ(runs, 3);
  e.Poll(190);
  EXPECT_EQ(runs, 4) << "the period that was running: 172 + 18";

  e.Hold();
  e.Poll(208);
  e.Off();  // forgets the remembered event
  EXPECT_FALSE(e.Remembered());
  e.Poll(400);
  EXPECT_EQ(runs, 4);
  e.On(401);  // off -> on: a fresh period from 401
  e.Poll(418);
  EXPECT_EQ(runs, 4);
  e.Poll(419);
  EXPECT_EQ(runs, 5);
  EXPECT_EQ(e.State(), EventState::On);
}

TEST(PeriodicEvent, TheHandlerIsNeverReentered) {
  PeriodicEvent e;
  int depth = 0, most = 0, runs = 0;
  e.Register(
      [&] {
        ++runs;
        most = std::max(most, ++depth);
        e.Poll(10'000);  // a safe point inside the handler
        --depth;
      },
      18);
  e.On(0);
  e.Poll(18);
  EXPECT_EQ(most, 1);
  EXPECT_EQ(runs, 1);
}

TEST(Machine, EventRunsOnlyAtSafePoints) {
  platform::HeadlessMachine m;
  int runs = 0;
  m.RegisterPeriodic([&] { ++runs; }, 18);
  m.PeriodicOn();
  m.AdvanceMicros(2'000'000);
  EXPECT_EQ(runs, 0) << "time passing alone runs nothing";
  m.Screen16().Set(1, 1, 3);
  EXPECT_EQ(runs, 0) << "nor does video memory";
  m.MouseRead();
  EXPECT_EQ(runs, 2);
  m.AdvanceMicros(1'000'000);
  m.ReadKey();
  EXPECT_EQ(runs, 3);
  m.AdvanceMicros(1'000'000);
  m.TimeOfDay();
  EXPECT_EQ(runs, 4);
}

// A backend whose clock is read from real time at each pump, as the
// window's is: time passes between the program's calls.
class RealTimeMachine : public platform::HeadlessMachine {
 public:
  int64_t realMicros = 0;

 protected:
  void Pump() override { GetClock().SetElapsed(realMicros); }
};

TEST(Machine, ThePeriodicEventCountsFromTheTickTheProgramLastSaw) {
  // The program reads the clock, and a tick passes before it turns the
  // event on: the event still counts from the tick it read, as a replay of
  // the run (which has no time between the two) does.
  RealTimeMachine m;
  const auto& clock = m.GetClock();
  m.TimeOfDay();
  const int64_t seen = clock.MonotonicTicks();
  m.realMicros = clock.ElapsedAtTick(seen + 1);
  m.RegisterPeriodic([] {}, 18);
  m.PeriodicOn();
  EXPECT_EQ(m.Event().NextDue(), seen + 18);
}

TEST(Machine, HowLongABackendMaySleepOnceTheProgramHasCaughtUp) {
  // The machine starts at 12:00:00, part of the way into a tick.
  platform::HeadlessMachine machine;
  const auto& clock = machine.GetClock();
  const int toNextTick = static_cast<int>((clock.ElapsedAtTick(clock.MonotonicTicks() + 1) + 999) / 1000);
  EXPECT_EQ(machine.IdleWaitMillis(), 1000) << "nothing watched, no event: the longest sleep";
  machine.TimeOfDay();
  EXPECT_EQ(machine.IdleWaitMillis(), std::max(toNextTick, 1)) << "the clock was read: until its next tick";
  EXPECT_EQ(machine.IdleWaitMillis(), 1000) << "asked once per reading";
  machine.RegisterPeriodic([] {}, 18);
  machine.PeriodicOn();
  const int toEvent = static_cast<int>((clock.ElapsedAtTick(machine.Event().NextDue()) - clock.Elapsed() + 999) / 1000);
  EXPECT_GT(toEvent, 900) << "18 ticks away";
  EXPECT_EQ(machine.IdleWaitMillis(), toEvent) << "until the event is due";
  EXPECT_EQ(machine.IdleWaitMillis(5'500), 6) << "capped by the caller, rounded up";
  EXPECT_EQ(machine.IdleWaitMillis(-20), 1) << "never less than a millisecond";
}
