#include <gtest/gtest.h>

#include "controls/BotRoom.h"
#include "data/MapID.h"
#include "service/client/NetViewComponent.h"
#include "vehicles/CarController.h"

namespace bottest {
namespace {

using engine::Vec3;

Vec3 Flat(const Vec3& v) {
  return Vec3(v.x, 0, v.z);
}

// Client i's copy of the car with that view id.
vehicles::CarController* CarOfView(BotRoom& room, size_t i, int viewId) {
  for (vehicles::CarController* car :
       room.sim.Client(i).world().FindObjectsOfType<vehicles::CarController>()) {
    if (car->netView() && car->netView()->viewId == viewId) return car;
  }
  return nullptr;
}

// On RaceTrack1, an enemy 40 units off and a free car 5 units from the bot: it walks to the car and
// boards it with the board button (the seat is its on both clients), drives it at the enemy, and,
// once the enemy's fire has taken the car below half its hit points, gets off with the leave button
// and does not board that car again.
TEST(BotPlayer, BoardsAFreeCarNearForAFarTargetAndLeavesItWhenDamaged) {
  BotRoom room(core::GameMode::PvP, data::MapID::RaceTrack1, 2);
  room.StopBot(1);
  ASSERT_TRUE(room.AllPlaying());
  engine::World& world = room.sim.Client(0).world();
  ASSERT_TRUE(room.RunUntil([&] { return !world.FindObjectsOfType<vehicles::CarController>().empty(); }, 5));
  // Past the heal that ends the protection after the first spawn.
  room.sim.RunFor(1);
  vehicles::CarController* nearest = nullptr;
  for (vehicles::CarController* car : world.FindObjectsOfType<vehicles::CarController>()) {
    if (car->vehicleType == core::VehicleType::Car &&
        (!nearest || car->transform().position().x > nearest->transform().position().x)) {
      nearest = car;
    }
  }
  ASSERT_NE(nearest, nullptr);
  const engine::Ref<vehicles::CarController> car = nearest;
  const int carView = car->netView()->viewId;
  const Vec3 start = Flat(car->transform().position());
  room.Place(0, start + Vec3(0, 0.1f, 5));
  room.Place(1, start + Vec3(40, 0.1f, 0));
  controls::BotPlayer& bot = room.Bot(0);
  bot.fireDistance = 0;
  bot.grenadeChance = 0;

  ASSERT_TRUE(room.RunUntil([&] { return room.Our(0).RiddenVehicle() == car.Get(); }, 10)) << "it boards";
  EXPECT_EQ(bot.stats().boardings, 1);
  EXPECT_EQ(car->SeatHolder(), room.Our(0).ViewId());
  ASSERT_TRUE(room.RunUntil(
      [&] {
        const character::CharacterMotor* copy = room.CopyOf(1, 0);
        return copy && copy->isInCar && copy->mySittingCarViewId == carView;
      },
      2))
      << "the other client sees it at the wheel";

  // It drives towards the enemy.
  const float before = Vec3::Distance(start, Flat(room.Our(1).transform().position()));
  ASSERT_TRUE(room.RunUntil([&] { return Flat(car->transform().position() - start).Magnitude() > 6; }, 5));
  EXPECT_LT(Vec3::Distance(Flat(car->transform().position()), Flat(room.Our(1).transform().position())),
            before - 4);

  // The enemy's hits, as its client sees them.
  vehicles::CarController* hit = CarOfView(room, 1, carView);
  ASSERT_NE(hit, nullptr);
  hit->ApplyDamage(car->maxHP * 0.6f, room.Our(1).ViewId());
  ASSERT_TRUE(room.RunUntil([&] { return !room.Our(0).isInCar; }, 5)) << "it gets off the damaged car";
  EXPECT_LT(car->hp(), car->maxHP * bot.leaveCarHpShare);
  EXPECT_TRUE(room.RunUntil([&] { return !room.CopyOf(1, 0)->isInCar; }, 2)) << "off on the other client too";
  EXPECT_EQ(bot.stats().carsLeft, 1);
  room.sim.RunFor(3);
  EXPECT_NE(room.Our(0).RiddenVehicle(), car.Get()) << "the damaged car is not boarded again";
  EXPECT_NE(car->SeatHolder(), room.Our(0).ViewId());
}

}  // namespace
}  // namespace bottest
