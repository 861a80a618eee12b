// Frame cost of the engine's own loop: components updating, routines waiting, transforms moving.
#include <benchmark/benchmark.h>

#include "engine/World.h"

namespace {

using engine::Component;
using engine::Routine;
using engine::Vec3;

class Spinner : public Component {
 public:
  // Scaling by deltaTime keeps the turn at 90 degrees a second whatever the step: 1.5 degrees in a
  // 1/60 s frame.
  void Update() override { transform().Rotate(Vec3(0, 90.0f * world().time().deltaTime, 0)); }
};

class Pulser : public Component {
 public:
  void Start() override { StartRoutine(Pulse()); }
  Routine Pulse() {
    for (;;) {
      transform().SetLocalScale(transform().localScale() * 1.001f);
      // The wait equals three 1/60 s steps, so in most frames a pulser is only waiting, while a
      // spinner turns in each.
      co_await engine::Seconds(0.05);
    }
  }
};

void WorldWithComponents(benchmark::State& state) {
  engine::World world;
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) {
    auto& object = world.CreateObject("o" + std::to_string(i));
    // Even indices spin and odd ones pulse: an argument of 1000 gives 500 of each.
    if (i % 2 == 0) {
      object.AddComponent<Spinner>();
    } else {
      object.AddComponent<Pulser>();
    }
  }
  // A zero-length step ahead of the timed loop keeps first-frame work out of the measurement.
  world.Step(0.0);
  for (auto _ : state) world.Step(1.0 / 60.0);
  state.SetLabel("time per frame");
  state.counters["components"] = count;
}
BENCHMARK(WorldWithComponents)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
