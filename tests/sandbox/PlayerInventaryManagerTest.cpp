/*
 * Drives one client's sandbox hands through creating, holding, dropping, throwing and removing
 * objects, then checks what the other clients of the simulated room see. Each client has its own
 * copy of every object, so the tests pass view ids around and look up the copy of client 0, 1 or 2
 * when they need it. A typical test spawns a rooster, gets a held crate through CreateAndHold,
 * acts inside a World::Scope of the acting client and runs the simulation so that the messages can
 * arrive. Client 0 creates the room and is its master.
 */
#include "sandbox/PlayerInventaryManager.h"

#include <gtest/gtest.h>

#include "engine/physics/Rigidbody.h"
#include "sandbox/SandboxRoom.h"

using engine::Quat;
using engine::Vec3;
using sandbox::InventoryObject;
using sandbox::PlayerInventaryManager;
using sandboxtest::SandboxRoom;

namespace {

// The object client i's copy of that rooster holds, null when it holds none.
InventoryObject* Held(SandboxRoom& room, size_t i, int rooster) {
  // Hands dereferences the view it finds, so the rooster must exist on client i. Once its player
  // has left, look the view up with FindView instead.
  PlayerInventaryManager& hands = room.Hands(i, rooster);
  return hands.IsHolding() ? hands.currentItemObject.Get() : nullptr;
}

// Pointers differ from client to client, so copies are compared by view id. 0 stands for holding
// nothing.
int ViewOf(const InventoryObject* item) {
  return item ? item->view()->viewId : 0;
}

// Client i's rooster asks for a template and the room runs until it holds the new object everywhere;
// the object's view id.
int CreateAndHold(SandboxRoom& room, size_t i, int rooster, std::string_view templateName) {
  {
    engine::World::Scope scope(room.sim.World(i));
    room.Hands(i, rooster).CreateItem(templateName);
  }
  // Rewritten at each poll, so the caller gets the id seen last, and 0 if the hands were still
  // empty. That is why tests assert that it is not 0 before using it.
  int item = 0;
  room.sim.RunUntil([&] {
    item = ViewOf(Held(room, i, rooster));
    // Holding is not enough: the master creates the object, so its ownership still has to reach
    // client i. The test for 0 comes first because Copy finds an object only for a real view id.
    if (!item || !room.Copy(i, item)->IsMine()) return false;
    for (size_t c = 0; c < room.sim.Size(); ++c) {
      // Clients outside the room are skipped, as they have no copy of the rooster for Held to look
      // up. The late joiner test relies on this while its third client is still away.
      if (room.sim.Client(c).InRoom() && ViewOf(Held(room, c, rooster)) != item) return false;
    }
    return true;
  });
  return item;
}

TEST(PlayerInventaryManagerTest, ACreatedObjectIsHeldAlongTheAimOnEveryClientUntilItIsDropped) {
  SandboxRoom room(3);
  const int bob = room.SpawnRooster(1, Vec3(0, 0.05f, 0));
  const int crate = CreateAndHold(room, 1, bob, "Crate");
  ASSERT_NE(crate, 0);
  // Bob asked for the crate, yet the actor recorded as its creator is the master's.
  EXPECT_EQ(room.sim.Client(0).FindView(crate)->CreatorActor(), room.sim.Client(0).LocalActor());
  // The rooster stands at z = 0 facing +z, so the crate must hang between 2 and 3 units in front
  // of it.
  EXPECT_NEAR(room.Copy(1, crate)->transform().position().z, 2.5f, 0.5f);
  for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(room.Hands(i, bob).connectionLine->shown()) << i;

  // Bob turns to +x: the crate swings round with his aim, and everyone sees it there.
  room.sim.Client(1).FindView(bob)->transform().SetRotation(Quat::Euler(0, 90, 0));
  // Leaves time for the crate to swing round on Bob's client and for the streamed positions to
  // catch up on the other two.
  room.sim.RunFor(1.5);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_GT(room.Copy(i, crate)->transform().position().x, 1.5f) << i;
    // The line's end on every client is measured against Bob's own copy, the one being simulated,
    // so the tolerance also has to cover the lag of the stream.
    EXPECT_NEAR(room.Hands(i, bob).connectionLine->endPos.x, room.Copy(1, crate)->transform().position().x,
                0.3f);
  }

  {
    engine::World::Scope scope(room.sim.World(1));
    room.Hands(1, bob).DeselectCurrentItem();
  }
  room.sim.RunFor(2);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(Held(room, i, bob), nullptr) << i;
    EXPECT_FALSE(room.Copy(i, crate)->isSelected()) << i;
    EXPECT_FALSE(room.Hands(i, bob).connectionLine->shown()) << i;
    EXPECT_LT(room.Copy(i, crate)->transform().position().y, 0.6f) << i;
  }
  // After the drop Bob's copy is still the simulated one, which is what let the crate fall on all
  // three clients.
  EXPECT_FALSE(room.Copy(1, crate)->rb->isKinematic());
}

// The room allows three objects and three barrels fill it. Both requests are sent before the
// simulation runs again, so neither player knows of the other's. Each creation has to push out one
// barrel, oldest first, which leaves the newest barrel, the crate and the cone.
TEST(PlayerInventaryManagerTest, TwoPlayersCreatingAtTheLimitLeaveExactlyTheLimitOnEveryClient) {
  SandboxRoom room(3, 3);
  const int bob = room.SpawnRooster(1, Vec3(-3, 0.05f, 0));
  const int cid = room.SpawnRooster(2, Vec3(3, 0.05f, 0));
  // SpawnEverywhere waits until a barrel exists on every client before the next is spawned, which
  // fixes their order of age.
  const int oldest = room.SpawnEverywhere("Barrel", Vec3(0, 0.1f, 8));
  const int older = room.SpawnEverywhere("Barrel", Vec3(2, 0.1f, 8));
  const int newest = room.SpawnEverywhere("Barrel", Vec3(4, 0.1f, 8));
  {
    engine::World::Scope scope(room.sim.World(1));
    room.Hands(1, bob).CreateItem("Crate");
  }
  {
    engine::World::Scope scope(room.sim.World(2));
    room.Hands(2, cid).CreateItem("Cone");
  }
  room.sim.RunFor(1.5);
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(room.Count(i), 3u) << i;
  EXPECT_TRUE(room.Everywhere(oldest, false));
  EXPECT_TRUE(room.Everywhere(older, false));
  EXPECT_TRUE(room.Everywhere(newest));
  EXPECT_NE(Held(room, 1, bob), nullptr);
  EXPECT_NE(Held(room, 2, cid), nullptr);

  // Every object left is held but one: the next creation removes that one, the one after is refused.
  {
    engine::World::Scope scope(room.sim.World(0));
    const int ann = room.SpawnRooster(0, Vec3(0, 0.05f, -3));
    room.Hands(0, ann).CreateItem("Cone");
    room.sim.RunFor(1);
    // The crate and Bob's and Cid's hands are untouched by this: the last free barrel makes room
    // for Ann's cone, and the total stays at three.
    EXPECT_TRUE(room.Everywhere(newest, false));
    room.Hands(0, ann).DeselectCurrentItem();
    room.sim.RunFor(0.5);
  }
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(room.Count(i), 3u) << i;
}

TEST(PlayerInventaryManagerTest, AnObjectHeldByAPlayerWhoLeavesIsReleasedEverywhere) {
  SandboxRoom room(3);
  const int bob = room.SpawnRooster(1, Vec3(0, 0.05f, 0));
  const int crate = CreateAndHold(room, 1, bob, "Crate");
  ASSERT_NE(crate, 0);
  room.sim.Client(1).LeaveRoom();
  room.sim.RunFor(2);
  // Client 1 has left the room, so only the master and client 2 are checked.
  for (size_t i : {0u, 2u}) {
    EXPECT_EQ(room.sim.Client(i).FindView(bob), nullptr);
    ASSERT_NE(room.Copy(i, crate), nullptr) << i;
    EXPECT_FALSE(room.Copy(i, crate)->isSelected()) << i;
  }
  // Ownership falls to the master when the holder leaves. Its copy must stop being kinematic, or
  // the crate would stay hanging in the air.
  InventoryObject& master = *room.Copy(0, crate);
  EXPECT_TRUE(master.IsMine());
  EXPECT_FALSE(master.rb->isKinematic());
  EXPECT_LT(master.transform().position().y, 0.6f);
  EXPECT_NEAR(room.Copy(2, crate)->transform().position().y, master.transform().position().y, 0.05f);
}

TEST(PlayerInventaryManagerTest, ALateJoinerSeesEveryObjectWhereTheOthersSeeItAndTheHeldOneInHand) {
  // The last argument lets only two clients join at the start; client 2 comes in later through
  // Join.
  SandboxRoom room(3, 100, 2);
  const int bob = room.SpawnRooster(1, Vec3(0, 0.05f, 0));
  const int box = room.SpawnEverywhere("Crate", Vec3(0, 0.1f, 6));
  const int crate = CreateAndHold(room, 1, bob, "Crate");
  // Turning to -x moves the held crate away from where it was created, so a newcomer that knew
  // only the spawn position would show it in the wrong place.
  room.sim.Client(1).FindView(bob)->transform().SetRotation(Quat::Euler(0, -90, 0));
  {
    // Ann throws the box away before anyone else comes.
    engine::World::Scope scope(room.sim.World(0));
    room.Copy(0, box)->Thow(Vec3(5, 2, 0));
  }
  room.sim.RunFor(3);

  room.Join(2);
  ASSERT_TRUE(room.sim.RunUntil([&] { return room.Copy(2, crate) && room.Copy(2, box); }));
  // Once the newcomer's rooster is in, Bob tells it what he holds.
  room.SpawnRooster(2, Vec3(5, 0.05f, -5));
  room.sim.RunFor(1);
  for (int item : {box, crate}) {
    const Vec3 there = room.Copy(0, item)->transform().position();
    const Vec3 here = room.Copy(2, item)->transform().position();
    EXPECT_LT((there - here).Magnitude(), 0.05f) << item;
  }
  // The box was spawned at x = 0, so this fails if both clients merely agree on the spawn
  // position.
  EXPECT_GT(room.Copy(2, box)->transform().position().x, 2.0f);
  EXPECT_EQ(ViewOf(Held(room, 2, bob)), crate);
  EXPECT_TRUE(room.Hands(2, bob).connectionLine->shown());
}

TEST(PlayerInventaryManagerTest, OnlyTheHolderRemovesAnObject) {
  SandboxRoom room(3);
  const int bob = room.SpawnRooster(1, Vec3(0, 0.05f, 0));
  const int cid = room.SpawnRooster(2, Vec3(4, 0.05f, 0));
  const int crate = CreateAndHold(room, 1, bob, "Crate");
  {
    // Cid's client asks for Bob's crate to go without holding it.
    engine::World::Scope scope(room.sim.World(2));
    // Sent straight through the view of Cid's rooster, past the hands' own methods, so the
    // receiving side has to notice that this rooster does not hold the crate.
    room.sim.Client(2).FindView(cid)->RPC("RemoveObject", core::RpcTarget::All, static_cast<int32_t>(crate));
  }
  room.sim.RunFor(1);
  EXPECT_TRUE(room.Everywhere(crate));
  {
    engine::World::Scope scope(room.sim.World(1));
    room.Hands(1, bob).RemoveSelectedItem();
  }
  room.sim.RunFor(1);
  EXPECT_TRUE(room.Everywhere(crate, false));
  for (size_t i = 0; i < 3; ++i) EXPECT_FALSE(room.Hands(i, bob).connectionLine->shown()) << i;
}

// At strengths 0.5 and 1 the speed is 80 times the strength. The same rule would give 4 at 0.05,
// but 9.6 is expected there, so a weak throw still gets a useful speed.
TEST(PlayerInventaryManagerTest, AThrowGoesAlongTheLineAtTheChargedSpeed) {
  const struct {
    float strength;
    float speed;
  } cases[] = {{0.05f, 9.6f}, {0.5f, 40}, {1, 80}};
  for (const auto& c : cases) {
    SandboxRoom room(2);
    const int bob = room.SpawnRooster(1, Vec3(0, 0.05f, 0));
    const int crate = CreateAndHold(room, 1, bob, "Crate");
    room.sim.RunFor(0.5);
    InventoryObject& item = *room.Copy(1, crate);
    {
      engine::World::Scope scope(room.sim.World(1));
      room.Hands(1, bob).ThrowItem(c.strength);
    }
    // Read before the simulation advances, so neither gravity nor a collision has changed the
    // speed yet and the tolerance can be tight.
    EXPECT_NEAR(item.rb->velocity().Magnitude(), c.speed, 0.01f) << c.strength;
    EXPECT_GT(item.rb->velocity().z, 0) << c.strength;
    room.sim.RunFor(0.5);
    EXPECT_FALSE(room.Copy(0, crate)->isSelected());
  }
}

// Bob throws a crate off the end of the ground with all his strength: it goes on every client whether
// it meets the out-of-map floor or flies past the floor's edge and keeps falling.
TEST(PlayerInventaryManagerTest, ACrateThrownOffTheMapIsRemovedEverywhereWithOrWithoutTheFloorBelow) {
  // Bob stands at z = 70 and throws towards +z. The first floor is centred ahead of him, the
  // second far behind him, where the crate does not come down.
  const struct {
    const char* where;
    Vec3 floor;
  } cases[] = {{"under the edge", Vec3(0, -30, 200)}, {"short of the edge", Vec3(0, -30, -300)}};
  for (const auto& c : cases) {
    SandboxRoom room(3);
    for (size_t i = 0; i < 3; ++i) {
      engine::World::Scope scope(room.sim.World(i));
      engine::Templates::Spawn(room.sim.World(i), "OutOfMapFloor", c.floor, Quat::Identity());
    }
    const int bob = room.SpawnRooster(1, Vec3(0, 0.05f, 70));
    const int crate = CreateAndHold(room, 1, bob, "Crate");
    ASSERT_NE(crate, 0) << c.where;
    {
      engine::World::Scope scope(room.sim.World(1));
      room.Hands(1, bob).ThrowItem(1);
    }
    room.sim.RunFor(0.5);
    // The crate must outlive the throw itself, so that its later removal can only come from the
    // fall.
    EXPECT_TRUE(room.Everywhere(crate)) << c.where;
    EXPECT_TRUE(room.sim.RunUntil([&] { return room.Everywhere(crate, false); }, 10)) << c.where;
  }
}

}  // namespace
