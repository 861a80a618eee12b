#include "sandbox/InventoryCarObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "character/CharacterMotor.h"
#include "core/IGameMessageLogger.h"
#include "engine/ShapeRenderer.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelVehicle.h"
#include "sandbox/SandboxRoom.h"
#include "vehicles/CarController.h"
#include "vehicles/VehicleEngineSound.h"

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

// A colour as content writes it, "#RRGGBB".
engine::Color Rgb(int rgb) {
  return {(rgb >> 16 & 0xFF) / 255.0f, (rgb >> 8 & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, 1.0f};
}

// The buggy and the monster truck are the car with their own build: what they override of it is
// theirs, the rest (its mounted gun, its engine sound) comes from the car.
TEST(InventoryCarObjectTest, TheSandboxCarsAreTheCarWithTheirOwnBuild) {
  struct Build {
    const char* name;
    float mass, motor, maxHP, hp, wheelRadius;
    engine::Color body, rim;
    Vec3 wheelFL;
  };
  const Build builds[] = {
      {"Jeep", 800, 3000, 100, 100, 0.4f, Rgb(0xD9432B), Rgb(0xB8B8B8), Vec3(-0.85f, 0.7f, 1.3f)},
      {"Buggy", 500, 2600, 80, 70, 0.45f, Rgb(0xF2B705), Rgb(0xF2B705), Vec3(-0.92f, 0.75f, 1.15f)},
      {"MonsterTruck", 1400, 5200, 160, 150, 0.8f, Rgb(0x2E7D32), Rgb(0xC0C0C0), Vec3(-1.2f, 1.1f, 1.5f)},
  };
  SandboxRoom room(1);
  for (const Build& build : builds) {
    SCOPED_TRACE(build.name);
    InventoryCarObject* car =
        room.Copy(0, room.SpawnEverywhere(build.name, Vec3(0, 0.1f, 0)))->GetComponent<InventoryCarObject>();
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->hp, build.hp);
    EXPECT_EQ(car->GetComponent<engine::Rigidbody>()->mass(), build.mass);
    EXPECT_EQ(car->GetComponent<engine::WheelVehicle>()->maxMotorForce(), build.motor);
    const auto* controller = car->GetComponent<vehicles::CarController>();
    EXPECT_EQ(controller->maxHP, build.maxHP);
    EXPECT_EQ(controller->wheelRadius, build.wheelRadius);
    EXPECT_TRUE(controller->Shootable());
    EXPECT_NE(car->GetComponent<vehicles::VehicleEngineSound>(), nullptr);
    const engine::Transform& root = car->transform();
    EXPECT_EQ(root.Find("Body")->gameObject().GetComponent<engine::ShapeRenderer>()->color, build.body);
    EXPECT_EQ(root.Find("WheelFL/Wheel/Rim")->gameObject().GetComponent<engine::ShapeRenderer>()->color,
              build.rim);
    EXPECT_EQ(root.Find("WheelFL")->localPosition(), build.wheelFL);
  }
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
