/*
 * Checks the three bars of client 0's HUD against the state they follow: our hit points, the
 * jetpack's fuel and the health of the car we ride. Damage is dealt on client 1, so each change
 * crosses the room before the bar is read. The fuel and vehicle bars must also hide, when the tank
 * is empty or we are on foot.
 */
#include <gtest/gtest.h>

#include "character/CharacterMotor.h"
#include "character/JetPack.h"
#include "core/TeamID.h"
#include "engine/math/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "hud/HudRoom.h"
#include "service/client/NetViewComponent.h"
#include "vehicles/Vehicle.h"

namespace hudtest {
namespace {

using core::TeamID;

TEST(HudHealthBar, FollowsOurHitPointsThroughTheRoom) {
  HudRoom room({.teams = {TeamID::None, TeamID::None}});
  auto* line = engine::Ui::Find<engine::Image>(room.Screen(), "HUD/HealthBar/Line");
  ASSERT_NE(line, nullptr);
  EXPECT_FLOAT_EQ(line->fillAmount(), 1);
  // Client 1 sees its bullet hit our rooster; our client takes the hit points off.
  room.Hit(1, 0, 21);
  room.Settle();
  EXPECT_FLOAT_EQ(room.Own(0).HP(), 49);
  // 70 - 21 = 49 hit points, so the bar stands at 49/70.
  EXPECT_FLOAT_EQ(line->fillAmount(), 49.0f / 70);
  room.Hit(1, 0, 100);
  room.Settle();
  // 100 is more than the 49 left; the bar stops at zero and does not go negative.
  EXPECT_FLOAT_EQ(line->fillAmount(), 0);
}

TEST(HudFuelBar, FollowsTheJetpackAndHidesWhenItIsEmpty) {
  HudRoom room({.teams = {TeamID::None}});
  character::JetPack& jetPack = *room.Own(0).myJetPack;
  auto* line = engine::Ui::Find<engine::Image>(room.Screen(), "HUD/JetPackFuel/Bar/Line");
  ASSERT_NE(line, nullptr);
  EXPECT_TRUE(room.Shows("HUD/JetPackFuel/Bar"));
  EXPECT_FLOAT_EQ(line->fillAmount(), 1);
  jetPack.StartFlight();
  room.Settle(3);
  // The bar must match the tank almost exactly, while the next check allows for whole frames: 3 s
  // of flight use about 3 of 15 units.
  EXPECT_NEAR(line->fillAmount(), jetPack.fuelK(), 1e-6);
  EXPECT_NEAR(line->fillAmount(), 12.0f / 15, 0.01);
  // At about one unit a second, 0.1 is used up well within the half second that follows.
  jetPack.fuelCount = 0.1f;
  room.Settle(0.5);
  EXPECT_FALSE(room.Shows("HUD/JetPackFuel/Bar"));
  // The empty tank's notice is on the message line.
  jetPack.StartFlight();
  EXPECT_EQ(engine::Ui::Find<engine::Text>(room.Screen(), "HUD/MessageLine")->text, "No fuel");
}

TEST(HudVehicleHealth, ShowsWhileWeRideAndFollowsTheHitPointsTheRoomHears) {
  HudRoom room({.teams = {TeamID::None, TeamID::None}});
  // A car beside our rooster, in reach of its sensor.
  engine::GameObject* placed = room.sim.Client(0).InstantiateSceneObject("Vehicles/Car", Vec3(1.6f, 0.1f, 0),
                                                                         engine::Quat::Identity());
  ASSERT_NE(placed, nullptr);
  const int carId = placed->GetComponent<service::NetViewComponent>()->viewId;
  // Finds one client's copy of the car by its shared view id; null until that client has it.
  auto car = [&](size_t i) {
    service::NetViewComponent* view = room.sim.Client(i).FindView(carId);
    return view ? view->GetComponent<vehicles::Vehicle>() : nullptr;
  };
  ASSERT_TRUE(room.sim.RunUntil([&] { return car(1) != nullptr; }));
  room.Settle();
  auto* line = engine::Ui::Find<engine::Image>(room.Screen(), "HUD/VehicleHealth/Strip/Line");
  ASSERT_NE(line, nullptr);
  EXPECT_FALSE(room.Shows("HUD/VehicleHealth/Strip")) << "on foot";

  // The sensor must have noticed the car before a seat is asked for.
  ASSERT_EQ(room.Own(0).myCar.Get(), car(0));
  car(0)->AskSeat(room.Own(0));
  // The seat is only asked for above, so wait until our rooster is really in the car.
  ASSERT_TRUE(room.sim.RunUntil([&] { return room.Own(0).isInCar; }));
  room.Settle();
  EXPECT_TRUE(room.Shows("HUD/VehicleHealth/Strip"));
  EXPECT_EQ(engine::Ui::Find<engine::Text>(room.Screen(), "HUD/VehicleHealth/Strip/Name")->text, "Car");
  // One hit on the car, with the bar's share and colour after it. The damage adds up over the
  // rows: 60 off a full 100 leaves 0.4, and 20 more leaves 0.2. The first row deals nothing and
  // checks the full bar.
  struct Case {
    float damage;
    float share;
    engine::Color color;
  };
  // Client 1's rooster hits the car; our client counts it and tells the room.
  for (const Case& c :
       {Case{0, 1, engine::Color(0.1f, 0.9f, 0)}, Case{60, 0.4f, engine::Color(0.9f, 0.6f, 0)},
        Case{20, 0.2f, engine::Color(0.9f, 0, 0)}}) {
    // The hit lands on client 1's copy of the car, so the bar moves only once the result has
    // reached our client.
    car(1)->ApplyDamage(c.damage, room.viewIds[1]);
    room.Settle();
    EXPECT_FLOAT_EQ(line->fillAmount(), c.share) << c.damage;
    EXPECT_EQ(line->color, c.color) << c.damage;
  }
  room.Own(0).OnLeaveCar(*car(0));
  room.Settle();
  EXPECT_FALSE(room.Own(0).isInCar);
  EXPECT_FALSE(room.Shows("HUD/VehicleHealth/Strip")) << "on foot again";
}

}  // namespace
}  // namespace hudtest
