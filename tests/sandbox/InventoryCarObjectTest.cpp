#include "sandbox/InventoryCarObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "character/CharacterMotor.h"
#include "core/IGameMessageLogger.h"
#include "engine/physics/Rigidbody.h"
#include "sandbox/SandboxRoom.h"

using engine::Vec3;
using sandbox::InventoryCarObject;
using sandboxtest::SandboxRoom;

namespace {

// What the match's message line would show.
class MessageLine : public engine::Component, public core::IGameMessageLogger {
 public:
  void Awake() override { world().RegisterSingleton<core::IGameMessageLogger>(*this); }
  void LogMessage(std::string msg) override { shown.push_back(std::move(msg)); }
  std::vector<std::string> shown;
};

// Client i's copies of the placed vehicles.
std::vector<InventoryCarObject*> Vehicles(SandboxRoom& room, size_t i) {
  return room.sim.World(i).FindObjectsOfType<InventoryCarObject>();
}

// On an arena for one vehicle, Bob creates a vehicle (each of the sandbox's, in turn) while the master's
// jeep stands empty: that one goes and he holds the new one, kinematic, until he drops it. He then gets
// in: a driven vehicle counts as selected, and the next he asks for is refused with the vehicle limit's
// notice and nothing is created.
TEST(InventoryCarObjectTest, AtTheVehicleLimitAFreeCarMakesRoomAndADrivenOneRefusesTheNewCar) {
  for (const std::string name : {"Jeep", "Buggy", "MonsterTruck", "Motorbike"}) {
    SCOPED_TRACE(name);
    SandboxRoom room(2);
    for (size_t i = 0; i < 2; ++i) match::ArenaScript::instance(room.sim.World(i))->maxVehiclesCount = 1;
    MessageLine& line = room.sim.World(1).CreateObject("MessageLine").AddComponent<MessageLine>();
    const int old = room.SpawnEverywhere("Jeep", Vec3(10, 0.1f, 10));
    const int bob = room.SpawnRooster(1, Vec3(0, 0.05f, 0));
    {
      engine::World::Scope scope(room.sim.World(1));
      room.Hands(1, bob).CreateItem(name);
    }
    ASSERT_TRUE(
        room.sim.RunUntil([&] { return room.Hands(1, bob).IsHolding() && room.Everywhere(old, false); }));
    InventoryCarObject* held = Vehicles(room, 1).front();
    const int placed = held->view()->viewId;
    room.sim.RunFor(0.5);
    for (size_t i = 0; i < 2; ++i) {
      ASSERT_EQ(Vehicles(room, i).size(), 1u) << i;
      EXPECT_TRUE(room.Copy(i, placed)->isSelected()) << i;
    }
    EXPECT_TRUE(held->IsMine());
    EXPECT_TRUE(held->rb->isKinematic());

    {
      engine::World::Scope scope(room.sim.World(1));
      room.Hands(1, bob).DeselectCurrentItem();
    }
    room.sim.RunFor(2);
    EXPECT_FALSE(room.Copy(0, placed)->isSelected());
    EXPECT_FALSE(held->rb->isKinematic());
    EXPECT_LT(held->transform().position().y, 1.0f) << "it fell to the ground";

    // Bob gets into the vehicle he dropped.
    room.sim.Client(1).FindView(placed)->RPC("AskSeatR", core::RpcTarget::MasterClient,
                                             static_cast<int32_t>(bob));
    ASSERT_TRUE(room.sim.RunUntil([&] {
      return room.sim.Client(0).FindView(bob)->GetComponent<character::CharacterMotor>()->isInCar;
    }));
    for (size_t i = 0; i < 2; ++i) EXPECT_TRUE(room.Copy(i, placed)->isSelected()) << i;

    {
      engine::World::Scope scope(room.sim.World(1));
      room.Hands(1, bob).CreateItem(name);
    }
    room.sim.RunFor(1);
    ASSERT_EQ(line.shown.size(), 1u);
    EXPECT_EQ(line.shown[0], "Too many vehicles in the scene, remove some to create new");
    for (size_t i = 0; i < 2; ++i) EXPECT_EQ(Vehicles(room, i).size(), 1u) << i;
    EXPECT_TRUE(room.Everywhere(placed));
    EXPECT_FALSE(room.Hands(1, bob).IsHolding());
  }
}

}  // namespace
