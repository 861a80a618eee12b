/*
 * Checks over a simulated network that damage to a shared barrel is counted per client, while its
 * explosion and removal reach both. The fixture joins the clients to a room first, then builds the
 * same objects in each world, and the test damages one client's barrel and steps time so that
 * messages can arrive.
 */
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/physics/BoxCollider.h"
#include "service/client/NetViewComponent.h"
#include "support/ContentWorld.h"
#include "support/Simulation.h"
#include "weapons/ExplodableObject.h"
#include "weapons/WeaponsPoolManager.h"

namespace weaponstest {
namespace {

constexpr int BARREL_VIEW = 5;

// Two clients in one room, each with a pool manager and the same explodable barrel placed as the
// room's scene object 5 (owned by the master client, client 0).
class ExplodableRoom : public ::testing::Test {
 protected:
  ExplodableRoom() : sim(Options()) {
    sim.AllInRoom("Yard");
    for (size_t i = 0; i < sim.Size(); ++i) {
      engine::World& world = sim.World(i);
      engine::World::SpawnBatch batch(world);
      world.CreateObject("WeaponsPoolManager").AddComponent<weapons::WeaponsPoolManager>();
      engine::GameObject& barrel = world.CreateObject("Barrel");
      // The copies must carry the same view id, since that is what ties them together across the
      // room.
      barrel.AddComponent<service::NetViewComponent>().viewId = BARREL_VIEW;
      barrel.AddComponent<engine::BoxCollider>();
      barrel.AddComponent<weapons::ExplodableObject>();
    }
    sim.RunFor(0.1);
  }

  static sim::SimulationOptions Options() {
    sim::SimulationOptions options;
    options.clients = 2;
    options.link = {.latency = 0.03, .jitter = 0.01};
    options.prepare = [](engine::World& world, size_t) { support::PrepareGameWorld(world); };
    return options;
  }

  // Looked up anew on each call, because a pointer kept from before the removal would dangle; null
  // means the barrel is gone.
  weapons::ExplodableObject* Barrel(size_t i) {
    engine::GameObject* barrel = sim.World(i).Find("Barrel");
    return barrel ? barrel->GetComponent<weapons::ExplodableObject>() : nullptr;
  }
  int Blasts(size_t i) {
    int count = 0;
    // Adds one for each object with the effect's name, so a second blast would raise the count.
    for (const auto& object : sim.World(i).objects()) count += object->name() == "CarExplosion";
    return count;
  }

  sim::Simulation sim;
};

TEST_F(ExplodableRoom, EachClientCountsOnlyItsOwnDamageAndTheOneThatCrossesZeroBlowsItUpEverywhere) {
  Barrel(0)->ApplyDamage(30, 11);
  Barrel(1)->ApplyDamage(30, 12);
  sim.RunFor(1);
  // Each barrel went from 40 to 10 by its own client's hit. Had the hits been shared, 60 points
  // would have blown it up.
  for (size_t i : {0, 1}) {
    ASSERT_NE(Barrel(i), nullptr);
    EXPECT_EQ(Barrel(i)->_hp, 10) << "client " << i;
    EXPECT_EQ(Blasts(i), 0) << "client " << i;
  }

  // Only client 1 crosses zero, 10 - 15 = -5, yet both worlds must show the blast.
  Barrel(1)->ApplyDamage(15, 12);
  sim.RunFor(0.5);
  for (size_t i : {0, 1}) EXPECT_EQ(Blasts(i), 1) << "client " << i;
  EXPECT_EQ(Barrel(0)->_hp, 10) << "the blast does not touch the other client's count";
  Barrel(1)->ApplyDamage(15, 12);
  sim.RunFor(0.2);
  EXPECT_EQ(Blasts(0), 1) << "a spent object does not explode again";

  // The owner (the master client) removes it 2 s after the blast, for everyone.
  sim.RunFor(2);
  for (size_t i : {0, 1}) EXPECT_EQ(Barrel(i), nullptr) << "client " << i;
}

}  // namespace
}  // namespace weaponstest
