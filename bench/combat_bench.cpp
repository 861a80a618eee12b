// Combat costs: one client frame of a match whose every rooster holds fire (bullets, grenades now
// and then, hit effects), and how fast rooster-sim's in-process match runs, at 8 and 16 players.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "app/MatchSimulation.h"
#include "app/SimOptions.h"
#include "character/CharacterMotor.h"
#include "core/GameMode.h"

namespace {

// Seconds of play before measuring: every bot is in the match and fighting.
constexpr double WARM_UP = 20;
// Each client throws a hand grenade every this many frames while its stock lasts.
constexpr int GRENADE_EVERY = 90;

app::SimOptions Options(int64_t players, double seconds) {
  app::SimOptions options;
  options.mode = core::GameMode::PvP;
  options.players = static_cast<int>(players);
  options.seconds = seconds;
  return options;
}

// Every living character presses fire (and now and then throws a grenade) on its own client.
void FullFire(app::MatchSimulation& simulation, int64_t frame) {
  for (size_t i = 0; i < simulation.Size(); ++i) {
    character::CharacterMotor* character = simulation.Client(i).OurCharacter();
    if (!character || !character->IsAlive()) continue;
    if (!character->isNowShooting) character->StartShoot(0);
    if ((frame + static_cast<int64_t>(i)) % GRENADE_EVERY == 0) character->ThrowGrenade(2);
  }
}

// One frame of the whole match (the relay and every client); "clientFrame" is the mean time of one
// client's frame in it.
void BM_ClientFrameInFullFire(benchmark::State& state) {
  app::MatchSimulation simulation(Options(state.range(0), 1e6));
  simulation.RunFor(WARM_UP);
  int64_t frame = 0;
  for (auto _ : state) {
    FullFire(simulation, frame++);
    simulation.Step();
  }
  // Every client leaves the match before it is torn down, as rooster-sim's do.
  for (size_t i = 0; i < simulation.Size(); ++i) simulation.Client(i).Leave();
  simulation.RunFor(app::MatchSimulation::LEAVE_TIMEOUT);
  state.counters["clientFrame"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(simulation.Size()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ClientFrameInFullFire)->Arg(8)->Arg(16)->Unit(benchmark::kMillisecond);

// A whole rooster-sim run of 60 simulated seconds: "speed" is simulated seconds per wall second.
void BM_SimulationSpeed(benchmark::State& state) {
  double speed = 0;
  for (auto _ : state) {
    app::MatchSimulation simulation(Options(state.range(0), 60));
    speed = simulation.Run().speed;
  }
  state.counters["speed"] = speed;
}
BENCHMARK(BM_SimulationSpeed)->Arg(8)->Arg(16)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
