#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "character/BodyPartDmgReceiver.h"
#include "character/CharacterMotor.h"
#include "core/BodyPart.h"
#include "core/GameMode.h"
#include "core/TeamID.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "match/GameController.h"
#include "net/MultiplayerController.h"
#include "service/client/NetViewComponent.h"
#include "support/ContentWorld.h"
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
    // The last clients stay outside the room until Join.
    size_t lateJoiners = 0;
  };

  explicit CombatRoom(const Options& options)
      : sim(SimOptions(options)),
        viewIds(options.teams.size(), 0),
        teams_(options.teams),
        mode_(options.mode) {
    EXPECT_TRUE(sim.Connect(0) && sim.CreateRoom(0, "Yard"));
    for (size_t i = 1; i < sim.Size() - options.lateJoiners; ++i)
      EXPECT_TRUE(sim.Connect(i) && sim.JoinRoom(i, "Yard"));
    for (size_t i = 0; i < sim.Size() - options.lateJoiners; ++i) Enter(i);
  }

  // Client i comes into the room with its rooster, which every client in the room then sees.
  void Join(size_t i) {
    EXPECT_TRUE(sim.Connect(i) && sim.JoinRoom(i, "Yard"));
    Enter(i);
  }

  // A floor, a match controller (characters wait for it before they announce), the profile, the
  // catalogue, the projectile pool and the client's rooster,
  // 4 units from the others along x, facing +z, as its player; runs until every client in the room
  // knows every rooster there.
  void Enter(size_t i) {
    engine::World& world = sim.World(i);
    net::MultiplayerController::gameType(world) = mode_;
    {
      engine::World::SpawnBatch batch(world);
      support::AddGround(world);
      engine::GameObject& object = world.CreateObject("GameController");
      object.AddComponent<service::NetViewComponent>().viewId = 1;
      object.AddComponent<match::GameController>();
      support::AddMatchServices(world);
    }
    engine::GameObject* spawned =
        sim.Client(i).Instantiate("Rooster", Vec3(4.0f * static_cast<float>(i), 0.05f, 0),
                                  engine::Quat::Identity(), 0, {static_cast<uint8_t>(teams_[i]), 0, 0, 0, 0});
    ASSERT_NE(spawned, nullptr);
    viewIds[i] = spawned->GetComponent<service::NetViewComponent>()->viewId;
    Controller(i).OurPlayer = spawned->GetComponent<CharacterMotor>();
    ++present_;
    EXPECT_TRUE(sim.RunUntil([&] {
      for (size_t j = 0; j < sim.Size(); ++j) {
        if (viewIds[j] != 0 && Controller(j).Players.size() != present_) return false;
      }
      return true;
    })) << "every client in the room sees every rooster";
  }

  match::GameController& Controller(size_t i) { return *match::GameController::instance(sim.World(i)); }

  // Client i's copy of the rooster of client `owner`.
  CharacterMotor& Copy(size_t i, size_t owner) {
    CharacterMotor* copy = support::RoosterCopy(sim, i, viewIds.at(owner));
    EXPECT_NE(copy, nullptr);
    return *copy;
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
  // The view id of each client's rooster; 0 before it enters.
  std::vector<int> viewIds;

 private:
  std::vector<TeamID> teams_;
  GameMode mode_;
  size_t present_ = 0;

  static sim::SimulationOptions SimOptions(const Options& options) {
    sim::SimulationOptions sim;
    sim.seed = options.seed;
    sim.clients = options.teams.size();
    sim.link = options.link;
    sim.prepare = [](engine::World& world, size_t) { support::PrepareGameWorld(world); };
    return sim;
  }
};

}  // namespace charactertest
