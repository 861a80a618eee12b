#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "character/BodyPartDmgReceiver.h"
#include "character/CharacterComponents.h"
#include "character/CharacterMotor.h"
#include "core/BodyPart.h"
#include "core/GameMode.h"
#include "core/TeamID.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/animation/AnimatorSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/templates/ComponentRegistry.h"
#include "match/GameController.h"
#include "net/MultiplayerController.h"
#include "service/client/NetViewComponent.h"
#include "support/Simulation.h"

namespace charactertest {

using character::CharacterMotor;
using core::BodyPart;
using core::GameMode;
using core::TeamID;
using engine::Vec3;

// Clients in one room, each world with a floor, a match controller on the placed view 1 and its own
// rooster as our player, every rooster present on every client.
class CombatRoom {
 public:
  struct Options {
    std::vector<TeamID> teams;  // one rooster per entry, owned by the client of that index
    GameMode mode = GameMode::PvP;
    service::LinkConditions link{.latency = 0.03, .jitter = 0.01};
    uint64_t seed = 5;
  };

  explicit CombatRoom(const Options& options) : sim(SimOptions(options)) {
    EXPECT_TRUE(sim.AllInRoom("Yard"));
    for (size_t i = 0; i < sim.Size(); ++i) Furnish(i, options.mode);
    for (size_t i = 0; i < sim.Size(); ++i) Spawn(i, options.teams[i]);
    EXPECT_TRUE(sim.RunUntil([&] {
      for (size_t i = 0; i < sim.Size(); ++i) {
        if (Controller(i).Players.size() != sim.Size()) return false;
      }
      return true;
    })) << "every client sees every rooster";
  }

  // A floor and a match controller; characters wait for the controller before they announce.
  void Furnish(size_t i, GameMode mode) {
    engine::World& world = sim.World(i);
    net::MultiplayerController::gameType(world) = mode;
    engine::World::SpawnBatch batch(world);
    engine::GameObject& floor = world.CreateObject("Floor");
    floor.transform().SetPosition(Vec3(0, -0.5f, 0));
    floor.AddComponent<engine::BoxCollider>().SetSize(Vec3(200, 1, 200));
    engine::GameObject& object = world.CreateObject("GameController");
    object.AddComponent<service::NetViewComponent>().viewId = 1;
    object.AddComponent<match::GameController>();
  }

  // Client i's rooster, 4 units apart along x, facing +z; it becomes client i's player.
  void Spawn(size_t i, TeamID team) {
    engine::GameObject* spawned =
        sim.Client(i).Instantiate("Rooster", Vec3(4.0f * static_cast<float>(i), 0.05f, 0),
                                  engine::Quat::Identity(), 0, {static_cast<uint8_t>(team), 0, 0, 0, 0});
    ASSERT_NE(spawned, nullptr);
    viewIds.push_back(spawned->GetComponent<service::NetViewComponent>()->viewId);
    Controller(i).OurPlayer = spawned->GetComponent<CharacterMotor>();
  }

  match::GameController& Controller(size_t i) { return *match::GameController::instance(sim.World(i)); }

  // Client i's copy of the rooster of client `owner`.
  CharacterMotor& Copy(size_t i, size_t owner) {
    service::NetViewComponent* view = sim.Client(i).FindView(viewIds.at(owner));
    EXPECT_NE(view, nullptr);
    return *view->GetComponent<CharacterMotor>();
  }
  CharacterMotor& Own(size_t i) { return Copy(i, i); }

  // A hit that client `attacker` sees on its copy of `victim`'s rooster, on one of its hit boxes,
  // credited to the attacker's rooster, as a bullet of the attacker's own gives it. False when the
  // box is hidden (the rooster is dead) and nothing can hit it.
  bool TryHit(size_t attacker, size_t victim, float damage, BodyPart part = BodyPart::Body) {
    for (auto* receiver :
         Copy(attacker, victim).gameObject().GetComponentsInChildren<character::BodyPartDmgReceiver>()) {
      if (receiver->bodyPart == part) {
        receiver->Damage(damage, viewIds.at(attacker));
        return true;
      }
    }
    return false;
  }
  void Hit(size_t attacker, size_t victim, float damage, BodyPart part = BodyPart::Body) {
    EXPECT_TRUE(TryHit(attacker, victim, damage, part)) << "the hit box shows";
  }

  // Every copy of that rooster shows these hit points (the test sets the scene).
  void SetHp(size_t owner, float hp) {
    for (size_t i = 0; i < sim.Size(); ++i) Copy(i, owner).playerInfo.hitPoints = hp;
  }

  void Settle(double seconds = 0.5) { sim.RunFor(seconds); }

  sim::Simulation sim;
  std::vector<int> viewIds;

 private:
  static sim::SimulationOptions SimOptions(const Options& options) {
    sim::SimulationOptions sim;
    sim.seed = options.seed;
    sim.clients = options.teams.size();
    sim.link = options.link;
    sim.prepare = [](engine::World& world, size_t) {
      world.logger().SetSink(nullptr);
      character::RegisterCharacterComponents(world.Get<engine::ComponentRegistry>());
      // A character that arrives over the network wakes inside the world's network phase, where a
      // first animator may not add the animator system yet.
      world.Get<engine::AnimatorSystem>();
    };
    return sim;
  }
};

}  // namespace charactertest
