#pragma once

#include <string_view>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/math/Quat.h"
#include "sandbox/InventoryObject.h"
#include "service/client/NetViewComponent.h"
#include "service/client/NetworkClient.h"
#include "support/ContentWorld.h"
#include "support/Simulation.h"

namespace sandboxtest {

// Clients in one room, each with the ground, the profile, the catalogue and the projectile pool.
class SandboxRoom {
 public:
  explicit SandboxRoom(size_t clients = 2) : sim(Options(clients)) {
    sim.AllInRoom("Yard");
    for (size_t i = 0; i < sim.Size(); ++i) {
      engine::World::Scope scope(sim.World(i));
      support::AddGround(sim.World(i));
      support::AddMatchServices(sim.World(i));
    }
    sim.RunFor(0.1);
  }

  // Client i's copy of the sandbox object of that view, null while it has none.
  sandbox::InventoryObject* Copy(size_t i, int viewId) {
    service::NetViewComponent* view = sim.Client(i).FindView(viewId);
    return view ? view->GetComponent<sandbox::InventoryObject>() : nullptr;
  }
  // Whether every client has a copy of the view (or, with `present` false, none has).
  bool Everywhere(int viewId, bool present = true) {
    for (size_t i = 0; i < sim.Size(); ++i) {
      if ((Copy(i, viewId) != nullptr) != present) return false;
    }
    return true;
  }
  // The master client spawns the template as the sandbox's objects are spawned; its view id once every
  // client has it.
  int SpawnEverywhere(std::string_view templateName, const engine::Vec3& position) {
    engine::World::Scope scope(sim.World(0));
    engine::GameObject* object = sim.Client(0).Instantiate(templateName, position, engine::Quat::Identity());
    const int viewId = object->GetComponent<service::NetViewComponent>()->viewId;
    sim.RunUntil([&] { return Everywhere(viewId); });
    return viewId;
  }

  sim::Simulation sim;

 private:
  static sim::SimulationOptions Options(size_t clients) {
    sim::SimulationOptions options;
    options.seed = 7;
    options.clients = clients;
    options.link = {.latency = 0.03, .jitter = 0.01};
    options.prepare = [](engine::World& world, size_t) { support::PrepareGameWorld(world); };
    return options;
  }
};

}  // namespace sandboxtest
