// Frame cost of the physics: 200 dynamic bodies falling onto a floor and coming to rest.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace {

using namespace engine;

constexpr int BODIES = 200;
constexpr double FRAME_TIME = 0.02;
constexpr int FALL_FRAMES = 75;     // the drop and the landing: 1.5 s
constexpr int SETTLE_FRAMES = 500;  // by 10 s everything lies still and sleeps

// A floor and a 10 x 20 grid of tilted boxes, 2 to 4 units above it. (Balls would keep rolling.)
std::unique_ptr<World> BuildScene() {
  auto world = std::make_unique<World>();
  world->Get<Physics>();
  GameObject& floor = world->CreateObject("Floor");
  floor.transform().SetPosition(Vec3(0, -0.5f, 0));
  floor.AddComponent<BoxCollider>().SetSize(Vec3(60, 1, 60));
  for (int i = 0; i < BODIES; ++i) {
    GameObject& piece = world->CreateObject("Piece");
    const float x = static_cast<float>(i % 10) * 1.5f - 7;
    const float z = static_cast<float>(i / 10) * 1.5f - 15;
    piece.transform().SetPosition(Vec3(x, 2 + static_cast<float>(i % 3), z));
    piece.transform().SetEulerAngles(
        Vec3(static_cast<float>(i * 17 % 90), static_cast<float>(i * 31 % 360), 0));
    piece.AddComponent<Rigidbody>();
    piece.AddComponent<BoxCollider>();
  }
  return world;
}

void ReportPerFrame(benchmark::State& state, int framesPerIteration) {
  state.counters["per_frame"] =
      benchmark::Counter(static_cast<double>(framesPerIteration) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The whole 10 s: falling, landing, settling and sleeping.
void BM_FallAndRest(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<World> world = BuildScene();
    state.ResumeTiming();
    for (int frame = 0; frame < SETTLE_FRAMES; ++frame) world->Step(FRAME_TIME);
    state.PauseTiming();
    world.reset();
    state.ResumeTiming();
  }
  ReportPerFrame(state, SETTLE_FRAMES);
}
BENCHMARK(BM_FallAndRest)->Unit(benchmark::kMillisecond);

// Only the drop and the landing, the busiest part.
void BM_FallAndLand(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<World> world = BuildScene();
    state.ResumeTiming();
    for (int frame = 0; frame < FALL_FRAMES; ++frame) world->Step(FRAME_TIME);
    state.PauseTiming();
    world.reset();
    state.ResumeTiming();
  }
  ReportPerFrame(state, FALL_FRAMES);
}
BENCHMARK(BM_FallAndLand)->Unit(benchmark::kMillisecond);

// Frames once everything has come to rest.
void BM_Resting(benchmark::State& state) {
  std::unique_ptr<World> world = BuildScene();
  for (int frame = 0; frame < SETTLE_FRAMES; ++frame) world->Step(FRAME_TIME);
  for (auto _ : state) world->Step(FRAME_TIME);
  ReportPerFrame(state, 1);
}
BENCHMARK(BM_Resting)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
