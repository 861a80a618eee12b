#pragma once

#include <string>
#include <string_view>

#include "core/TeamID.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/math/Quat.h"
#include "engine/templates/Templates.h"
#include "match/ArenaScript.h"
#include "match/GameController.h"
#include "sandbox/InventoryConnectionLine.h"
#include "sandbox/InventoryObject.h"
#include "sandbox/PlayerInventaryManager.h"
#include "service/client/NetViewComponent.h"
#include "service/client/NetworkClient.h"
#include "support/ContentWorld.h"
#include "support/Simulation.h"

namespace sandboxtest {

// Clients in one room, each with the ground, the profile, the catalogue, the projectile pool, the
// match controller on view 1 and an arena allowing `limit` sandbox objects. The first `joined` clients
// are in the room from the start; the others join with Join.
class SandboxRoom {
 public:
  explicit SandboxRoom(size_t clients = 2, int limit = 100, size_t joined = 0)
      : sim(Options(clients)), limit_(limit) {
    if (joined == 0) joined = clients;
    sim.Connect(0);
    sim.CreateRoom(0, "Yard");
    Prepare(0);
    for (size_t i = 1; i < joined; ++i) Join(i);
    sim.RunFor(0.1);
  }

  void Join(size_t i) {
    sim.Connect(i);
    sim.JoinRoom(i, "Yard");
    Prepare(i);
  }

  // Client i's copy of the sandbox object of that view, null while it has none.
  sandbox::InventoryObject* Copy(size_t i, int viewId) {
    service::NetViewComponent* view = sim.Client(i).FindView(viewId);
    return view ? view->GetComponent<sandbox::InventoryObject>() : nullptr;
  }
  // Client i's copy of the sandbox hands of the rooster of that view.
  sandbox::PlayerInventaryManager& Hands(size_t i, int roosterViewId) {
    return *sim.Client(i).FindView(roosterViewId)->GetComponent<sandbox::PlayerInventaryManager>();
  }
  // Whether every client in the room has a copy of the view (or, with `present` false, none has).
  bool Everywhere(int viewId, bool present = true) {
    for (size_t i = 0; i < sim.Size(); ++i) {
      if (sim.Client(i).InRoom() && (Copy(i, viewId) != nullptr) != present) return false;
    }
    return true;
  }
  // The sandbox objects client i has.
  size_t Count(size_t i) { return sim.World(i).FindObjectsOfType<sandbox::InventoryObject>().size(); }

  // The master client spawns the template as the sandbox's objects are spawned; its view id once every
  // client has it.
  int SpawnEverywhere(std::string_view templateName, const engine::Vec3& position) {
    engine::World::Scope scope(sim.World(0));
    engine::GameObject* object = sim.Client(0).Instantiate(templateName, position, engine::Quat::Identity(),
                                                           0, {}, service::OwnershipMode::Takeover);
    const int viewId = object->GetComponent<service::NetViewComponent>()->viewId;
    sim.RunUntil([&] { return Everywhere(viewId); });
    return viewId;
  }
  // Client i's rooster, standing at `feet` facing +z; its view id once every client has it.
  int SpawnRooster(size_t i, const engine::Vec3& feet) {
    engine::World::Scope scope(sim.World(i));
    engine::GameObject* spawned = sim.Client(i).Instantiate(
        "Rooster", feet, engine::Quat::Identity(), 0, {static_cast<uint8_t>(core::TeamID::None), 0, 0, 0, 0});
    const int viewId = spawned->GetComponent<service::NetViewComponent>()->viewId;
    sim.RunUntil([&] {
      for (size_t c = 0; c < sim.Size(); ++c) {
        if (sim.Client(c).InRoom() && !sim.Client(c).FindView(viewId)) return false;
      }
      return true;
    });
    return viewId;
  }

  sim::Simulation sim;

 private:
  void Prepare(size_t i) {
    engine::World& world = sim.World(i);
    engine::World::Scope scope(world);
    support::AddGround(world);
    support::AddMatchServices(world);
    engine::World::SpawnBatch batch(world);
    engine::GameObject& controller = world.CreateObject("GameController");
    controller.AddComponent<service::NetViewComponent>().viewId = 1;
    controller.AddComponent<match::GameController>();
    world.CreateObject("Arena").AddComponent<match::ArenaScript>().maxInvObjectsCount = limit_;
  }

  static sim::SimulationOptions Options(size_t clients) {
    sim::SimulationOptions options;
    options.seed = 7;
    options.clients = clients;
    options.link = {.latency = 0.03, .jitter = 0.01};
    options.prepare = [](engine::World& world, size_t) { support::PrepareGameWorld(world); };
    return options;
  }

  int limit_;
};

}  // namespace sandboxtest
