// Zombie survival costs: one client frame of a ZombieSurvival wave of 30 zombies chasing 8 players on
// Dungeons (path-finding on its navigation mesh, melee, the pose streams of every zombie).
#include <benchmark/benchmark.h>

#include <cstdint>

#include "app/MatchSimulation.h"
#include "app/SimOptions.h"
#include "companions/BotController.h"
#include "companions/ZombieManager.h"
#include "core/GameMode.h"
#include "data/MapID.h"
#include "engine/Transform.h"
#include "match/ArenaScript.h"
#include "match/GameController.h"
#include "service/client/NetworkClient.h"

namespace {

// Seconds of play before the wave is filled up: every bot is in the match and the first wave is on.
constexpr double WARM_UP = 12;

// The master client adds zombies at the map's zombie points until the room has MAX_ALIVE of them.
void FillWave(app::MatchSimulation& simulation) {
  for (size_t i = 0; i < simulation.Size(); ++i) {
    engine::World& world = simulation.Client(i).world();
    service::NetworkClient& client = world.Get<service::NetworkClient>();
    const match::ArenaScript* arena = match::ArenaScript::instance(world);
    if (!client.IsMasterClient() || !arena || arena->ZombieSpawnPoints.empty()) continue;
    size_t living = 0;
    for (const companions::BotController* bot : world.FindObjectsOfType<companions::BotController>()) {
      if (bot->IsAlive()) ++living;
    }
    for (size_t k = living; k < static_cast<size_t>(companions::ZombieManager::MAX_ALIVE); ++k) {
      const engine::Transform* point = arena->ZombieSpawnPoints[k % arena->ZombieSpawnPoints.size()];
      client.InstantiateSceneObject("Zombie", point->position(), point->rotation(), 0, {1});
    }
  }
}

// One frame of the whole match (the relay and every client); "clientFrame" is the mean time of one
// client's frame in it.
void BM_ClientFrameInAZombieWave(benchmark::State& state) {
  app::SimOptions options;
  options.mode = core::GameMode::ZombieSurvival;
  options.map = data::MapID::Dungeons;
  options.players = static_cast<int>(state.range(0));
  options.seconds = 1e6;
  app::MatchSimulation simulation(options);
  simulation.RunFor(WARM_UP);
  FillWave(simulation);
  simulation.RunFor(1);
  // What the measured frames play: the living zombies and whether the master client is still in.
  size_t zombies = 0;
  engine::World& first = simulation.Client(0).world();
  for (const companions::BotController* bot : first.FindObjectsOfType<companions::BotController>()) {
    if (bot->IsAlive()) ++zombies;
  }
  state.counters["zombies"] = static_cast<double>(zombies);
  const match::GameController* match = match::GameController::instance(first);
  state.counters["players"] = match ? static_cast<double>(match->AllPlayersNotDublicated().size()) : 0;
  state.counters["masterInRoom"] = first.Get<service::NetworkClient>().InRoom() ? 1 : 0;
  for (auto _ : state) simulation.Step();
  for (size_t i = 0; i < simulation.Size(); ++i) simulation.Client(i).Leave();
  simulation.RunFor(app::MatchSimulation::LEAVE_TIMEOUT);
  state.counters["clientFrame"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(simulation.Size()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ClientFrameInAZombieWave)->Arg(8)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
