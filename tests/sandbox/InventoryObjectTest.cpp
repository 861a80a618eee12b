#include "sandbox/InventoryObject.h"

#include <gtest/gtest.h>

#include "engine/physics/Rigidbody.h"
#include "engine/templates/Templates.h"
#include "sandbox/SandboxRoom.h"
#include "sandbox/SandboxState.h"

using engine::Vec3;
using sandbox::InventoryObject;

namespace {

TEST(InventoryObjectTest, TakesItsCatalogueEntryAndItsNameWithoutClone) {
  support::ContentWorld game;
  support::AddMatchServices(game.world());
  game.Frames(3);
  int created = 0;
  core::Subscription subscription =
      game.world().Get<sandbox::SandboxState>().CreatedEvent.Subscribe([&](InventoryObject&) { ++created; });
  engine::GameObject* tower =
      engine::Templates::Spawn(game.world(), "Tower", Vec3(0, 0, 0), engine::Quat::Identity());
  ASSERT_NE(tower, nullptr);
  const InventoryObject& item = *tower->GetComponent<InventoryObject>();
  EXPECT_EQ(created, 1);
  EXPECT_EQ(item.templateName(), "Tower");
  EXPECT_EQ(item.categoryId, 2);
  EXPECT_EQ(item.id, 1);
  EXPECT_EQ(item.category, data::InventoryCategoryType::Buildings);
  EXPECT_EQ(item.rb, nullptr);

  engine::GameObject& plain = game.world().CreateObject("Crate (Clone)");
  InventoryObject& unnamed = plain.AddComponent<InventoryObject>();
  EXPECT_EQ(unnamed.templateName(), "Crate");
  EXPECT_EQ(unnamed.categoryId, 0);
  EXPECT_EQ(unnamed.id, 0);
  EXPECT_EQ(created, 2);
}

TEST(InventoryObjectTest, ANonPhysicsObjectLosesTheRigidBodyItsTemplateCarries) {
  support::ContentWorld game;
  engine::GameObject& object = game.world().CreateObject("Slab");
  object.SetActive(false);
  object.AddComponent<engine::Rigidbody>();
  InventoryObject& item = object.AddComponent<InventoryObject>();
  object.SetActive(true);
  game.Frames(1);
  EXPECT_EQ(item.rb, nullptr);
  EXPECT_EQ(object.GetComponent<engine::Rigidbody>(), nullptr);
}

// Only the owner simulates: the master's new crate falls on its client and the other copy follows the
// stream; once the other client takes it over, the crate moves there and the master's copy follows.
TEST(InventoryObjectRoomTest, TheOwnerMovesTheObjectAndTheOthersFollowIt) {
  sandboxtest::SandboxRoom room;
  const int crate = room.SpawnEverywhere("Crate", Vec3(2, 3, 0));
  InventoryObject* mine = room.Copy(0, crate);
  InventoryObject* theirs = room.Copy(1, crate);
  ASSERT_TRUE(mine->rb && theirs->rb);
  EXPECT_FALSE(mine->rb->isKinematic());
  EXPECT_TRUE(theirs->rb->isKinematic());
  room.sim.RunFor(2);
  EXPECT_LT(mine->transform().position().y, 0.6f);
  EXPECT_NEAR(theirs->transform().position().y, mine->transform().position().y, 0.05f);

  {
    engine::World::Scope scope(room.sim.World(1));
    theirs->view()->RequestOwnership();
  }
  ASSERT_TRUE(room.sim.RunUntil([&] { return theirs->IsMine() && !mine->IsMine(); }));
  EXPECT_FALSE(theirs->rb->isKinematic());
  EXPECT_TRUE(mine->rb->isKinematic());
  theirs->Thow(Vec3(0, 6, 4));
  room.sim.RunFor(0.4);
  EXPECT_GT(theirs->transform().position().z, 1.0f);
  room.sim.RunFor(2);
  EXPECT_NEAR(mine->transform().position().z, theirs->transform().position().z, 0.05f);
}

TEST(InventoryObjectRoomTest, FourHitsOfTwelveAndAHalfDestroyItOnEveryClient) {
  sandboxtest::SandboxRoom room(3);
  const int barrel = room.SpawnEverywhere("Barrel", Vec3(0, 0.1f, 3));
  for (int hit = 1; hit <= 4; ++hit) {
    engine::World::Scope scope(room.sim.World(2));
    room.Copy(2, barrel)->ApplyDamage(12.5f, 0);
    room.sim.RunFor(0.3);
    EXPECT_EQ(room.Everywhere(barrel), hit < 4) << hit;
  }
  EXPECT_TRUE(room.Everywhere(barrel, false));
}

// Bob takes a crate of the master's over and throws it off the edge of the map: his copy meets the
// out-of-map floor and the crate goes on every client.
TEST(InventoryObjectRoomTest, AnObjectFallingOutOfTheMapIsRemovedEverywhere) {
  sandboxtest::SandboxRoom room(3);
  for (size_t i = 0; i < 3; ++i) {
    engine::World::Scope scope(room.sim.World(i));
    engine::Templates::Spawn(room.sim.World(i), "OutOfMapFloor", Vec3(0, -30, 0), engine::Quat::Identity());
  }
  const int crate = room.SpawnEverywhere("Crate", Vec3(0, 0.1f, 97));
  InventoryObject& bobs = *room.Copy(1, crate);
  {
    engine::World::Scope scope(room.sim.World(1));
    bobs.view()->RequestOwnership();
  }
  ASSERT_TRUE(room.sim.RunUntil([&] { return bobs.IsMine(); }));
  bobs.Thow(Vec3(0, 4, 10));
  room.sim.RunFor(1);
  EXPECT_TRUE(room.Everywhere(crate));
  ASSERT_TRUE(room.sim.RunUntil([&] { return room.Everywhere(crate, false); }, 5));
}

// Bob throws a crate the master owns before the ownership he asked for has arrived: his copy runs its
// own physics while the master's stream keeps putting it back on the ground. FADE_VELOCITY_DELAY after
// its last contact ended, Bob's copy stops dead; until then it keeps the speed of the throw.
TEST(InventoryObjectRoomTest, ACopyNotOwnedHereStopsTheCalmingDelayAfterItsLastContactEnded) {
  sandboxtest::SandboxRoom room(2);
  const int crate = room.SpawnEverywhere("Crate", Vec3(10, 0.5f, 10));
  room.sim.RunFor(1);
  InventoryObject* copy = room.Copy(1, crate);
  ASSERT_FALSE(copy->IsMine());
  copy->Thow(Vec3(0, 30, 0));
  // It leaves the ground; every later end of a contact starts the wait again.
  ASSERT_TRUE(room.sim.RunUntil([&] { return copy->IsInvoking("FadeVelocity"); }));
  const double firstEnd = room.sim.Now();
  room.sim.RunUntil([&] { return room.sim.Now() >= firstEnd + InventoryObject::FADE_VELOCITY_DELAY - 0.1; });
  EXPECT_GT(copy->rb->velocity().Magnitude(), 2.0f) << "still moving";
  ASSERT_TRUE(room.sim.RunUntil([&] { return !copy->IsInvoking("FadeVelocity"); }));
  EXPECT_LT(copy->rb->velocity().Magnitude(), 0.5f);
  EXPECT_GE(room.sim.Now(), firstEnd + InventoryObject::FADE_VELOCITY_DELAY - 0.05);
  // The master's own crate is still and never waited to calm down.
  EXPECT_LT(room.Copy(0, crate)->rb->velocity().Magnitude(), 0.5f);
  EXPECT_FALSE(room.Copy(0, crate)->IsInvoking("FadeVelocity"));
}

}  // namespace
