#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "character/CharacterMotor.h"
#include "companions/BotController.h"
#include "companions/ZombieManager.h"
#include "core/GameMode.h"
#include "core/TeamID.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/navigation/NavMesh.h"
#include "match/ArenaScript.h"
#include "match/GameController.h"
#include "net/MultiplayerController.h"
#include "service/client/NetViewComponent.h"
#include "support/ContentWorld.h"
#include "support/Simulation.h"

namespace companionstest {

using character::CharacterMotor;
using companions::BotController;
using companions::ZombieManager;
using engine::Vec3;

// Clients in one ZombieSurvival room, client 0 its master. Each world has a floor (with its navigation
// mesh when the arena walks zombies by path-finding), an arena whose zombie points stand at
// zombiePoints, the match controller on view 1, the zombie waves on view ZombieManager::VIEW_ID, and
// its own rooster as our player, every rooster present on every client.
class ZombieRoom {
 public:
  struct Options {
    size_t clients = 2;
    bool navMesh = true;
    // Where each client's rooster stands.
    std::vector<Vec3> roosters{Vec3(0, 0.05f, 0), Vec3(4, 0.05f, 0)};
    std::vector<Vec3> zombiePoints{Vec3(12, 0.3f, 12)};
    core::GameMode mode = core::GameMode::ZombieSurvival;
  };

  explicit ZombieRoom(const Options& options) : sim(SimOptions(options)), viewIds(options.clients, 0) {
    EXPECT_TRUE(sim.AllInRoom("Crypt"));
    for (size_t i = 0; i < sim.Size(); ++i) Enter(i, options);
    EXPECT_TRUE(sim.RunUntil([&] {
      for (size_t i = 0; i < sim.Size(); ++i) {
        if (Controller(i).Players.size() != sim.Size()) return false;
      }
      return true;
    })) << "every client sees every rooster";
  }

  match::GameController& Controller(size_t i) { return *match::GameController::instance(sim.World(i)); }
  ZombieManager& Waves(size_t i) { return *ZombieManager::instance(sim.World(i)); }

  // Client i's copy of the rooster of client `owner`.
  CharacterMotor& Rooster(size_t i, size_t owner) {
    CharacterMotor* copy = support::RoosterCopy(sim, i, viewIds.at(owner));
    EXPECT_NE(copy, nullptr);
    return *copy;
  }

  // Client i's copy of the bot of that view, null when it has none.
  BotController* Bot(size_t i, int viewId) {
    service::NetViewComponent* view = sim.Client(i).FindView(viewId);
    return view ? view->GetComponent<BotController>() : nullptr;
  }

  // The master client spawns a zombie of that template as a scene object of the room; every client
  // has its copy. Its view id.
  int SpawnZombie(const Vec3& feet, const std::string& templateName = "Zombie") {
    engine::GameObject* spawned =
        sim.Client(0).InstantiateSceneObject(templateName, feet, engine::Quat::Identity(), 0, {});
    EXPECT_NE(spawned, nullptr);
    const int viewId = spawned->GetComponent<service::NetViewComponent>()->viewId;
    EXPECT_TRUE(sim.RunUntil([&] {
      for (size_t i = 0; i < sim.Size(); ++i) {
        if (sim.Client(i).InRoom() && !Bot(i, viewId)) return false;
      }
      return true;
    }));
    return viewId;
  }

  // The living wave zombies client i sees.
  std::vector<BotController*> LivingZombies(size_t i) {
    std::vector<BotController*> living;
    for (BotController* bot : sim.World(i).FindObjectsOfType<BotController>()) {
      if (bot->IsAlive()) living.push_back(bot);
    }
    return living;
  }

  sim::Simulation sim;
  // The view id of each client's rooster.
  std::vector<int> viewIds;

 private:
  void Enter(size_t i, const Options& options) {
    engine::World& world = sim.World(i);
    net::MultiplayerController::gameType(world) = options.mode;
    {
      engine::World::SpawnBatch batch(world);
      support::AddGround(world);
      engine::GameObject& arena = world.CreateObject("Arena");
      engine::GameObject& points = world.CreateObject("ZombieRespawnPoints", &arena.transform());
      for (const Vec3& at : options.zombiePoints) {
        world.CreateObject("Point", &points.transform()).transform().SetPosition(at);
      }
      auto& script = arena.AddComponent<match::ArenaScript>();
      script.ZombieRespawnPointsContainer = &points.transform();
      script.isNavMeshArena = options.navMesh;
      engine::GameObject& controller = world.CreateObject("GameController");
      controller.AddComponent<service::NetViewComponent>().viewId = 1;
      controller.AddComponent<match::GameController>();
      engine::GameObject& waves = world.CreateObject("ZombieManager");
      waves.AddComponent<service::NetViewComponent>().viewId = ZombieManager::VIEW_ID;
      waves.AddComponent<ZombieManager>();
      support::AddMatchServices(world);
    }
    if (options.navMesh) {
      EXPECT_TRUE(world.Get<engine::NavMesh>().BakeFromScene());
    }
    engine::GameObject* spawned = sim.Client(i).Instantiate("Rooster", options.roosters.at(i),
                                                            engine::Quat::Identity(), 0, {0, 0, 0, 0, 0});
    ASSERT_NE(spawned, nullptr);
    viewIds[i] = spawned->GetComponent<service::NetViewComponent>()->viewId;
    Controller(i).OurPlayer = spawned->GetComponent<CharacterMotor>();
  }

  static sim::SimulationOptions SimOptions(const Options& options) {
    sim::SimulationOptions sim;
    sim.seed = 11;
    sim.clients = options.clients;
    sim.link = {.latency = 0.03, .jitter = 0.01};
    sim.prepare = [](engine::World& world, size_t) { support::PrepareGameWorld(world); };
    return sim;
  }
};

}  // namespace companionstest
