/*
 * Plays vehicles in simulated rooms and checks that the clients agree on the seat, hit points, gun
 * and pose. Each client has its own copy of a vehicle, found by view id; a rooster's client asks
 * for the seat, the master client grants it, and the driver's client then owns the view and
 * streams the vehicle. Tests therefore act on the copy of the client entitled to act, run the room
 * while the news travels, and compare the copies. CarRoom and its derived fixtures set up the car,
 * RiderRoom the other vehicles.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "character/CharacterMotor.h"
#include "core/TeamID.h"
#include "data/StatisticsManager.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/animation/Animator.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelVehicle.h"
#include "match/GameController.h"
#include "service/client/NetViewComponent.h"
#include "support/ContentWorld.h"
#include "support/Simulation.h"
#include "vehicles/CarController.h"
#include "vehicles/CarInputController.h"
#include "vehicles/HeliInputController.h"
#include "vehicles/HelicopterController.h"
#include "vehicles/HorseController.h"
#include "vehicles/PlaneController.h"
#include "weapons/BaseWeaponScript.h"

namespace vehiclestest {
namespace {

using character::CharacterMotor;
using engine::Vec3;
using vehicles::CarController;

constexpr Vec3 CAR_AT(0, 0.1f, 0);

// Three clients with a floor, the first `joined` of them in one room, where the master client (0)
// places a car at the origin.
class CarRoom : public ::testing::Test {
 protected:
  explicit CarRoom(service::LinkConditions link = {.latency = 0.03, .jitter = 0.01}, size_t joined = 3)
      : sim(Options(link)) {
    // All three worlds get their floor and services, including one that joins later, so its copies
    // have ground to stand on when they arrive.
    for (size_t i = 0; i < sim.Size(); ++i) {
      support::AddGround(sim.World(i));
      support::AddMatchServices(sim.World(i));
    }
    // Client 0 must come first: it creates the room, which makes it the master client that places
    // the car below.
    EXPECT_TRUE(sim.Connect(0) && sim.CreateRoom(0, "Track"));
    for (size_t i = 1; i < joined; ++i) EXPECT_TRUE(sim.Connect(i) && sim.JoinRoom(i, "Track"));
    engine::GameObject* car =
        sim.Client(0).InstantiateSceneObject("Vehicles/Car", CAR_AT, engine::Quat::Identity());
    EXPECT_NE(car, nullptr);
    carId = car->GetComponent<service::NetViewComponent>()->viewId;
    EXPECT_TRUE(sim.RunUntil([&] {
      // Only the joined clients are waited for; with two joined, the third has no copy and the
      // wait would run out.
      for (size_t i = 0; i < joined; ++i) {
        if (!Car(i)) return false;
      }
      return true;
    }));
    sim.RunFor(0.5);
  }

  // Static because it supplies the argument that sim is built from, before the fixture's own
  // members exist.
  static sim::SimulationOptions Options(service::LinkConditions link) {
    sim::SimulationOptions options;
    options.seed = 5;
    options.clients = 3;
    options.link = link;
    options.prepare = [](engine::World& world, size_t) { support::PrepareGameWorld(world); };
    return options;
  }

  CarController* Car(size_t i) {
    service::NetViewComponent* view = sim.Client(i).FindView(carId);
    // Null before the car has arrived and again after it is gone, which tests use to wait for
    // either.
    return view ? view->GetComponent<CarController>() : nullptr;
  }
  CharacterMotor* Rooster(size_t i, int viewId) { return support::RoosterCopy(sim, i, viewId); }

  // Client `owner` spawns its rooster there; every client in the room has its copy.
  int SpawnRooster(size_t owner, const Vec3& feet, size_t clients = 3) {
    engine::GameObject* spawned = sim.Client(owner).Instantiate(
        "Rooster", feet, engine::Quat::Identity(), 0, {static_cast<uint8_t>(core::TeamID::None), 0, 0, 0, 0});
    EXPECT_NE(spawned, nullptr);
    const int viewId = spawned->GetComponent<service::NetViewComponent>()->viewId;
    EXPECT_TRUE(sim.RunUntil([&] {
      for (size_t i = 0; i < clients; ++i) {
        if (!Rooster(i, viewId)) return false;
      }
      return true;
    }));
    // AskSeat expects a rooster spawned beside the car to have been offered its seat, so the
    // sensor gets a few more frames to notice it.
    sim.RunFor(0.3);
    return viewId;
  }

  // The rooster of client `owner`, standing at the car, asks for its seat as the board button does.
  void AskSeat(size_t owner, int rooster) {
    CharacterMotor& player = *Rooster(owner, rooster);
    // Asking needs a rooster inside the car's sensor, about 1.6 units to its side in these tests.
    // The assertion leaves only this helper, so callers confirm the boarding with Seated.
    ASSERT_EQ(player.myCar.Get(), Car(owner)) << "the car's sensor offers it";
    Car(owner)->AskSeat(player);
  }

  bool Seated(size_t owner, int rooster, size_t clients = 3) {
    // Boarding is complete when both things have happened: the rooster sits in the car on each of
    // the clients counted, and the car's view has passed to the driver's client. `clients` must
    // not exceed the number in the room, since a missing copy would be null here.
    return sim.RunUntil([&] {
      for (size_t i = 0; i < clients; ++i) {
        if (!Rooster(i, rooster)->isInCar) return false;
      }
      return sim.Client(owner).FindView(carId)->IsOwnedLocally();
    });
  }

  // Client 1's rooster takes the wheel and its client plays: our player and the vehicle controls of
  // the match.
  engine::World& DriveOnClient1(int driver) {
    AskSeat(1, driver);
    EXPECT_TRUE(Seated(1, driver));
    engine::World& driving = sim.World(1);
    // OurPlayer has to be this client's own copy of the rooster, so the lookup uses world 1 as
    // well.
    driving.CreateObject("GameController").AddComponent<match::GameController>().OurPlayer =
        Rooster(1, driver);
    driving.CreateObject("VehicleControls").AddComponent<vehicles::CarInputController>();
    return driving;
  }

  sim::Simulation sim;
  int carId = 0;
};

TEST_F(CarRoom, TwoPlayersBoardingInTheSameFrameGetOneDriverOnEveryClient) {
  const int first = SpawnRooster(1, Vec3(1.6f, 0.05f, 0));
  const int second = SpawnRooster(2, Vec3(-1.6f, 0.05f, 0));
  // No step runs between the two requests, so both leave in the same frame and jitter on the links
  // may decide which reaches the master client first. The test accepts either winner and demands
  // only that everyone agrees on it.
  AskSeat(2, second);
  AskSeat(1, first);
  sim.RunFor(1.5);
  const int holder = Car(0)->SeatHolder();
  ASSERT_TRUE(holder == first || holder == second);
  const int other = holder == first ? second : first;
  // Roosters and clients are paired by the spawns above: the first belongs to client 1, the second
  // to client 2.
  const size_t holderClient = holder == first ? 1 : 2;
  for (size_t i = 0; i < sim.Size(); ++i) {
    EXPECT_EQ(Car(i)->SeatHolder(), holder) << "client " << i;
    EXPECT_TRUE(Rooster(i, holder)->isInCar) << "client " << i;
    EXPECT_FALSE(Rooster(i, other)->isInCar) << "client " << i;
    EXPECT_EQ(Car(i)->myDriver.Get(), Rooster(i, holder)) << "client " << i;
    EXPECT_EQ(Rooster(i, holder)->transform().parent(), Car(i)->PlayerPlacePivot) << "client " << i;
  }
  EXPECT_TRUE(sim.Client(holderClient).FindView(carId)->IsOwnedLocally());
  // 3 - holderClient turns 1 into 2 and 2 into 1, giving the client that lost the race.
  EXPECT_FALSE(Car(3 - holderClient)->AreFreeForSitting());
}

TEST_F(CarRoom, TheMasterClientGivesTheSeatOnlyToTheAskersOwnRoosterAtTheCar) {
  const int near = SpawnRooster(1, Vec3(1.6f, 0.05f, 0));
  const int far = SpawnRooster(2, Vec3(-20, 0.05f, 0));
  struct Case {
    const char* name;
    size_t asker;
    int rooster;
  };
  // Each case breaks one condition only: the first names a rooster that stands at the car but
  // belongs to client 1, the second names the asker's own rooster 20 units away.
  for (const Case& c : {Case{"somebody else's rooster", 2, near}, Case{"a rooster far away", 2, far}}) {
    // The call goes straight to the master client, past the AskSeat of the asker's own car, so it
    // is the master client's decision that is tested.
    sim.Client(c.asker).FindView(carId)->RPC("AskSeatR", core::RpcTarget::MasterClient,
                                             static_cast<int32_t>(c.rooster));
    sim.RunFor(0.5);
    // -1 is the holder of an empty seat.
    for (size_t i = 0; i < sim.Size(); ++i) EXPECT_EQ(Car(i)->SeatHolder(), -1) << c.name << ", client " << i;
  }
  // A proper request still succeeds afterwards, so the refused ones have not blocked the seat.
  AskSeat(1, near);
  EXPECT_TRUE(Seated(1, near));
}

TEST_F(CarRoom, ADriverWhoLeavesTheRoomFreesTheSeatEverywhere) {
  const int rooster = SpawnRooster(1, Vec3(1.6f, 0.05f, 0));
  AskSeat(1, rooster);
  ASSERT_TRUE(Seated(1, rooster));
  ASSERT_TRUE(sim.Client(1).LeaveRoom());
  // Client 1 is out of the room by now, so only the two who stayed are asked.
  EXPECT_TRUE(sim.RunUntil([&] { return Car(0)->SeatHolder() == -1 && Car(2)->SeatHolder() == -1; }));
  EXPECT_TRUE(Car(0)->AreFreeForSitting());
  EXPECT_TRUE(Car(2)->AreFreeForSitting());
}

TEST_F(CarRoom, HitsBelowAPointChangeNothingAndOnlyTheDriversClientCountsTheRest) {
  const int driver = SpawnRooster(1, Vec3(1.6f, 0.05f, 0));
  const int attacker = SpawnRooster(2, Vec3(-8, 0.05f, 0));
  AskSeat(1, driver);
  ASSERT_TRUE(Seated(1, driver));
  Car(2)->ApplyDamage(0.9f, attacker);
  sim.RunFor(0.3);
  // A hit of 0.9 is less than one point and leaves the full 100.
  for (size_t i = 0; i < sim.Size(); ++i) EXPECT_FLOAT_EQ(Car(i)->hp(), 100) << "client " << i;
  // 69 leaves 31: no fire yet.
  Car(2)->ApplyDamage(69, attacker);
  sim.RunFor(0.3);
  for (size_t i = 0; i < sim.Size(); ++i) {
    EXPECT_FLOAT_EQ(Car(i)->hp(), 31) << "client " << i;
    EXPECT_FALSE(Car(i)->Fire) << "client " << i;
  }
  // The driver is out of reach of hits on its rooster.
  Rooster(2, driver)->ApplyDamage(30, attacker);
  sim.RunFor(0.3);
  // 70 is a rooster's full health, so the hit of 30 sent from client 2 took nothing.
  EXPECT_FLOAT_EQ(Rooster(1, driver)->HP(), 70);
}

TEST_F(CarRoom, ASleepingCarWakesOnItsOwnersClientWhenAnotherClientHitsIt) {
  const int attacker = SpawnRooster(2, Vec3(-8, 0.05f, 0));
  CarController& owned = *Car(0);
  // Asleep means that the vehicle simulation is switched off and the collider under the car stands
  // in for it; both must hold. The empty car still belongs to client 0, which placed it, so the
  // state is read there.
  auto asleep = [&] { return !owned.vp->enabled() && owned.underCollider->enabled(); };
  ASSERT_TRUE(sim.RunUntil(asleep, 3)) << "2 s after its start";
  Car(2)->ApplyDamage(10, attacker);
  EXPECT_TRUE(sim.RunUntil([&] { return !asleep(); }, 1));
  EXPECT_FLOAT_EQ(owned.hp(), 90);
  // The owner's count is already checked; the other copies learn it over the network and may be
  // some frames behind.
  EXPECT_TRUE(sim.RunUntil([&] { return Car(1)->hp() == 90 && Car(2)->hp() == 90; }, 1));
  // The limit leaves half a second beyond the 4 s the car stays awake after a hit.
  EXPECT_TRUE(sim.RunUntil(asleep, 4.5)) << "4 s after the hit";
}

TEST_F(CarRoom, ThePlayerWhoWrecksTheCarGetsItsExperienceAndTheDriverIsPutBackOnFoot) {
  const int driver = SpawnRooster(1, Vec3(1.6f, 0.05f, 0));
  const int attacker = SpawnRooster(2, Vec3(-8, 0.05f, 0));
  AskSeat(1, driver);
  ASSERT_TRUE(Seated(1, driver));
  int expGranted[3] = {0, 0, 0};
  // The subscriptions are kept in the vector so that the counting goes on until the test ends.
  std::vector<core::Subscription> listening;
  for (size_t i = 0; i < sim.Size(); ++i) {
    listening.push_back(
        data::StatisticsManager::ExpChanged(sim.World(i)).Subscribe([&expGranted, i] { ++expGranted[i]; }));
  }

  // The attacker's hits: 71 leaves the car at 29, burning; 40 more wreck it.
  Car(2)->ApplyDamage(71.9f, attacker);
  sim.RunFor(0.5);
  for (size_t i = 0; i < sim.Size(); ++i) {
    // Hits travel as whole points, so 71.9 counts as 71 and 100 - 71 leaves 29.
    EXPECT_FLOAT_EQ(Car(i)->hp(), 29) << "client " << i;
    EXPECT_TRUE(Car(i)->Fire) << "client " << i;
  }
  // 40 is more than the 29 left, so this hit wrecks the car.
  Car(2)->ApplyDamage(40, attacker);
  EXPECT_TRUE(sim.RunUntil([&] { return Car(0)->crashed && Car(1)->crashed && Car(2)->crashed; }, 2));
  sim.RunFor(0.2);
  for (size_t i = 0; i < sim.Size(); ++i) {
    CharacterMotor& rooster = *Rooster(i, driver);
    EXPECT_FALSE(rooster.isInCar) << "client " << i;
    // A rooster still attached to the car's pivot would go with the wreck when it is removed
    // below, so it must have no parent by now.
    EXPECT_EQ(rooster.transform().parent(), nullptr) << "client " << i;
    EXPECT_FLOAT_EQ(rooster.HP(), 70) << "client " << i;
  }
  // Car returns null once a client no longer has the view, so this waits for the wreck to vanish
  // everywhere.
  EXPECT_TRUE(sim.RunUntil([&] { return !Car(0) && !Car(1) && !Car(2); }, 3.5));
  EXPECT_EQ(expGranted[0], 0);
  EXPECT_EQ(expGranted[1], 0);
  // Experience is granted once, and only on the client whose rooster dealt the hits.
  EXPECT_EQ(expGranted[2], 1);
}

TEST_F(CarRoom, AHostileClientNeitherKeepsNorWrecksASeatedCar) {
  const int driver = SpawnRooster(1, Vec3(1.6f, 0.05f, 0));
  const int hostile = SpawnRooster(2, Vec3(-8, 0.05f, 0));
  AskSeat(1, driver);
  ASSERT_TRUE(Seated(1, driver));

  // Client 2 takes the car's view as a boarder would, says it is wrecked, and hits it from a rooster
  // that is not its own.
  service::NetViewComponent& view = *sim.Client(2).FindView(carId);
  view.RequestOwnership(service::OwnershipReason::Boarding);
  sim.RunFor(0.3);
  // Two separate claims are sent straight to everyone: that the car has no hit points left, and a
  // hit of 500 in the name of the driver's rooster, which belongs to client 1. Either one would
  // wreck the car if it were believed.
  view.RPC("UpdateHp", core::RpcTarget::All, 0.0f, static_cast<int32_t>(hostile));
  view.RPC("ApplyDamageRPC", core::RpcTarget::All, static_cast<int32_t>(500), static_cast<int32_t>(driver));
  sim.RunFor(1);
  // Clients 0 and 1 are the ones that must not be misled; what client 2 shows itself is not
  // judged.
  for (size_t i : {0, 1}) {
    EXPECT_FALSE(Car(i)->crashed) << "client " << i;
    EXPECT_FLOAT_EQ(Car(i)->hp(), 100) << "client " << i;
    EXPECT_TRUE(Rooster(i, driver)->isInCar) << "client " << i;
  }
  // The driver asked for its car back.
  EXPECT_TRUE(sim.Client(1).FindView(carId)->IsOwnedLocally());
  // The master client must see the same owner, not just the driver's client itself.
  EXPECT_EQ(sim.Client(0).FindView(carId)->OwnerActor(), sim.Client(1).LocalActor());
}

TEST_F(CarRoom, ADrivenCarRunsOverAnotherRoosterOnceCreditingItsDriver) {
  const int driver = SpawnRooster(1, Vec3(1.6f, 0.05f, 0));
  const int victim = SpawnRooster(2, Vec3(0, 0.05f, 14));
  AskSeat(1, driver);
  ASSERT_TRUE(Seated(1, driver));
  CarController& car = *Car(1);
  car.accel = 1;
  // The victim belongs to client 2, so its health is watched there; the car starts 14 units away
  // and has to gather speed first.
  EXPECT_TRUE(sim.RunUntil([&] { return Rooster(2, victim)->HP() < 70; }, 6));
  car.accel = 0;
  car.brake = 1;
  sim.RunFor(1.5);
  for (size_t i = 0; i < sim.Size(); ++i) {
    // One collision costs 50, so 70 falls to 20. A second one would have brought the rooster to 0,
    // so this also shows that braking over the body did not count again.
    EXPECT_FLOAT_EQ(Rooster(i, victim)->HP(), 20) << "client " << i;
  }
  EXPECT_EQ(Rooster(2, victim)->lastDamagedMeViewId, driver);
}

TEST_F(CarRoom, ASlowCarOrAnEmptyOneHurtsNobodyButAnEmptyOneStillStopsColliding) {
  struct Case {
    const char* name;
    bool driven;
    float speed;  // units per second, towards the victim
    bool ignoredAfter;
  };
  // The driven case has to come first: its rooster spawns beside the origin, where the car still
  // stands. 1.9 squared is 3.61 and 5 squared is 25, so the empty car would be fast enough to hurt
  // if speed alone decided.
  for (const Case& c : {Case{"driven at a squared speed of 3.6", true, 1.9f, false},
                        Case{"empty at a squared speed of 25", false, 5, true}}) {
    SCOPED_TRACE(c.name);
    const int driver = SpawnRooster(1, Vec3(1.6f, 0.05f, 0));
    if (c.driven) {
      AskSeat(1, driver);
      ASSERT_TRUE(Seated(1, driver));
    }
    // The driver's client, or whoever owns the empty car (the last driver).
    size_t simulating = 0;
    while (!sim.Client(simulating).FindView(carId)->IsOwnedLocally()) ++simulating;
    CarController& car = *Car(simulating);
    // The place is taken from the car's present pose because the first case may have moved it.
    const Vec3 front = car.transform().position() + car.transform().forward() * 2.6f;
    const int victim = SpawnRooster(2, Vec3(front.x, 0.05f, front.z));
    // Setting the velocity directly gives the collision a known speed, which the throttle would
    // not.
    car.GetComponent<engine::Rigidbody>()->SetVelocity(car.transform().forward() * c.speed);
    sim.RunFor(1.5);
    for (size_t i = 0; i < sim.Size(); ++i) EXPECT_FLOAT_EQ(Rooster(i, victim)->HP(), 70) << "client " << i;
    engine::Collider* body = car.GetComponent<engine::BoxCollider>();
    // Ignored pairs belong to one world's physics, so both colliders come from the client that
    // simulates the car.
    engine::Collider* capsule = Rooster(simulating, victim)->characterController;
    EXPECT_EQ(sim.World(simulating).Get<engine::Physics>().GetIgnoreCollision(*body, *capsule),
              c.ignoredAfter);
    // Each client removes its own rooster, which empties the seat and clears the way, while the
    // car itself carries over to the next case.
    sim.Client(1).Destroy(Rooster(1, driver)->gameObject());
    sim.Client(2).Destroy(Rooster(2, victim)->gameObject());
    sim.RunFor(0.5);
  }
}

// Projectiles flying in that world.
int BulletsFlying(engine::World& world) {
  int count = 0;
  for (const auto& object : world.objects()) {
    // A bullet that is inactive or being destroyed still appears among the world's objects but is
    // not in flight.
    if (object->name() == "GunBullet" && object->activeInHierarchy() && !object->IsBeingDestroyed()) ++count;
  }
  return count;
}

TEST_F(CarRoom, TheDriversFireKeyShootsTheCarsGunAndEveryShotHurtsARoosterOnAnotherClientOnce) {
  const int driver = SpawnRooster(1, Vec3(1.6f, 0.05f, 0));
  const int victim = SpawnRooster(2, Vec3(0, 0.05f, 12));
  engine::World& driving = DriveOnClient1(driver);
  // DriveOnClient1 returns a world even when boarding failed, so the test has to stop itself here.
  ASSERT_FALSE(HasFailure());
  sim.RunFor(0.2);
  weapons::BaseWeaponScript& gun = *Car(1)->gunController;
  const int ammo = gun.ammo();

  // The button stays down across frames, so the gun keeps firing until the release below.
  driving.Get<engine::Input>().PressMouseButton(0);
  EXPECT_TRUE(sim.RunUntil([&] { return Rooster(2, victim)->HP() < 70; }, 3));
  sim.RunFor(0.3);
  driving.Get<engine::Input>().ReleaseMouseButton(0);
  // Bullets still in the air land and the stop reaches the other clients before anything is
  // counted.
  sim.RunFor(1.5);
  const int shots = gun.shootedBulletsCount;
  // At least two shots are needed to tell damage per shot from damage per burst.
  EXPECT_GE(shots, 2);
  EXPECT_EQ(gun.ammo(), ammo - shots) << "the driver's client counts the clip";
  for (size_t i = 0; i < sim.Size(); ++i) {
    // Each shot costs 10: after 3 shots 40 must be left on every client. If each client applied
    // the hit for itself, the health would be lower than that.
    EXPECT_FLOAT_EQ(Rooster(i, victim)->HP(), 70 - 10 * shots) << "client " << i;
    EXPECT_FALSE(Car(i)->gunController->animator->GetBool("Shoot")) << "client " << i << ": fire stopped";
  }
  EXPECT_EQ(Rooster(2, victim)->lastDamagedMeViewId, driver) << "the car's gunner hit it";
  EXPECT_FLOAT_EQ(Car(0)->hp(), 100) << "its own bullets pass the car";
}

TEST_F(CarRoom, ARoosterKilledByTheCarsGunIsCreditedToItsDriverOnceOnEveryClient) {
  const int driver = SpawnRooster(1, Vec3(1.6f, 0.05f, 0));
  const int victim = SpawnRooster(2, Vec3(0, 0.05f, 12));
  engine::World& driving = DriveOnClient1(driver);
  ASSERT_FALSE(HasFailure());
  int kills = 0;
  auto counting = match::GameController::PlayerMakeKill(driving).Subscribe([&] { ++kills; });
  sim.RunFor(0.2);

  driving.Get<engine::Input>().PressMouseButton(0);
  // 70 points at 10 a shot take seven hits, hence the longer limit.
  EXPECT_TRUE(sim.RunUntil([&] { return Rooster(2, victim)->HP() == 0; }, 8));
  driving.Get<engine::Input>().ReleaseMouseButton(0);
  sim.RunFor(1.5);
  // Bullets already on their way when the rooster died must not add a second kill.
  EXPECT_EQ(kills, 1);
  for (size_t i = 0; i < sim.Size(); ++i) {
    EXPECT_EQ(Rooster(i, victim)->lastKillerId, driver) << "client " << i;
    EXPECT_EQ(Rooster(i, driver)->fragsCount, 1) << "client " << i;
  }
}

TEST_F(CarRoom, TheCarsGunFiresNoMoreOnceItsClipIsEmpty) {
  const int driver = SpawnRooster(1, Vec3(1.6f, 0.05f, 0));
  const int victim = SpawnRooster(2, Vec3(0, 0.05f, 12));
  AskSeat(1, driver);
  ASSERT_TRUE(Seated(1, driver));
  // The clip is counted on the driver's client, so it is that copy of the gun that gets the two
  // rounds.
  Car(1)->gunController->SetAmmo(2);
  Car(1)->StartShoot(0);
  sim.RunFor(2);
  Car(1)->StopShooting();
  sim.RunFor(1);
  // The trigger is held for 2 s, yet only two rounds of 10 are fired: 70 - 20 = 50.
  for (size_t i = 0; i < sim.Size(); ++i) EXPECT_FLOAT_EQ(Rooster(i, victim)->HP(), 50) << "client " << i;
  Car(1)->StartShoot(0);
  sim.RunFor(1);
  EXPECT_FALSE(Car(1)->gunController->animator->GetBool("Shoot")) << "an empty gun does not start";
}

TEST_F(CarRoom, TheGunOfACarFiresOnlyForItsDriversClient) {
  const int driver = SpawnRooster(1, Vec3(1.6f, 0.05f, 0));
  const int victim = SpawnRooster(0, Vec3(0, 0.05f, 12));
  AskSeat(1, driver);
  ASSERT_TRUE(Seated(1, driver));
  // Client 2 rides nothing; second time round it has taken the car's view as a boarder would.
  for (const bool owning : {false, true}) {
    SCOPED_TRACE(owning ? "owning the car's view" : "a bystander");
    service::NetViewComponent& view = *sim.Client(2).FindView(carId);
    if (owning) {
      view.RequestOwnership(service::OwnershipReason::Boarding);
      sim.RunFor(0.2);
    }
    // The muzzle is read from client 2's own copy of the car, so the forged shot starts where a
    // real one would and its position gives no reason to refuse it.
    const Vec3 muzzle = Car(2)->gunController->bulletPivots[0]->position();
    view.RPC("StartShootRPC", core::RpcTarget::All);
    view.RPC("PushBulletRPC", core::RpcTarget::All, muzzle, Vec3::Zero(), 0.0f);
    // 0.1 s covers the way over the relay, about 0.06 s plus jitter, and is short enough to catch
    // an accepted bullet in flight. The further second below would let it reach the victim.
    sim.RunFor(0.1);
    for (size_t i = 0; i < sim.Size(); ++i) {
      EXPECT_EQ(BulletsFlying(sim.World(i)), 0) << "client " << i;
      EXPECT_FALSE(Car(i)->gunController->animator->GetBool("Shoot")) << "client " << i;
    }
    sim.RunFor(1);
    EXPECT_FLOAT_EQ(Rooster(0, victim)->HP(), 70);
  }
  // The world's log keeps its lines although its output is switched off, so the refusal can be
  // looked up.
  EXPECT_TRUE(support::Logged(sim.World(0), "gun call refused from actor"));
}

TEST_F(CarRoom, APoseBeyondTheMapsReachArrivesClamped) {
  // The owner's car out at x = 400, where positions no longer fit the stream's shorts.
  CarController& car = *Car(0);
  car.transform().SetPosition(Vec3(400, 5, -20));
  sim.RunFor(0.6);
  // A short ends at 32767, which in hundredths of a unit is 327.67; -20 fits and arrives as it is.
  EXPECT_NEAR(Car(1)->transform().position().x, 327.67f, 0.01f);
  EXPECT_NEAR(Car(1)->transform().position().z, -20, 0.01f);
}

// Two clients with a floor in one room, where the master client (0) places a vehicle of that
// template at the origin; Board seats client 1's rooster, standing in its sensor, on it.
class RiderRoom {
 public:
  explicit RiderRoom(const char* templateName) : room(Options()), templateName_(templateName) {}

  void Board(const Vec3& boardFrom) {
    // The setup sits in Board rather than in the constructor because fatal assertions return from
    // their function and so need one that returns void.
    ASSERT_TRUE(room.AllInRoom("Field"));
    for (size_t i = 0; i < room.Size(); ++i) support::AddGround(room.World(i));
    engine::GameObject* placed =
        room.Client(0).InstantiateSceneObject(templateName_, CAR_AT, engine::Quat::Identity());
    ASSERT_NE(placed, nullptr);
    id = placed->GetComponent<service::NetViewComponent>()->viewId;
    ASSERT_TRUE(room.RunUntil([&] { return VehicleOf(1) != nullptr; }));
    engine::GameObject* rooster =
        room.Client(1).Instantiate("Rooster", boardFrom, engine::Quat::Identity(), 0, {0, 0, 0, 0, 0});
    ASSERT_NE(rooster, nullptr);
    // The rooster has to be noticed by the vehicle's sensor before myCar is set and the seat can
    // be asked for.
    room.RunFor(0.5);
    // The pointer leads into client 1's world and is good only while this room and that rooster
    // exist.
    rider = rooster->GetComponent<CharacterMotor>();
    ASSERT_EQ(rider->myCar.Get(), VehicleOf(1));
    VehicleOf(1)->AskSeat(*rider);
    ASSERT_TRUE(
        room.RunUntil([&] { return rider->isInCar && room.Client(1).FindView(id)->IsOwnedLocally(); }));
  }

  vehicles::Vehicle* VehicleOf(size_t i) {
    service::NetViewComponent* view = room.Client(i).FindView(id);
    // Looking up the base class lets the same helper serve each vehicle template.
    return view ? view->GetComponent<vehicles::Vehicle>() : nullptr;
  }

  sim::Simulation room;
  int id = 0;
  CharacterMotor* rider = nullptr;

 private:
  static sim::SimulationOptions Options() {
    sim::SimulationOptions options;
    options.clients = 2;
    options.link = {.latency = 0.05, .jitter = 0.01};
    options.prepare = [](engine::World& world, size_t) { support::PrepareGameWorld(world); };
    return options;
  }

  const char* templateName_;
};

// The helicopter, the plane and the horse: a rider on client 1 moves it, the others follow its pose.
TEST(VehicleRoom, EveryKindOfVehicleShowsItsRidersPoseOnTheOtherClients) {
  struct Case {
    const char* templateName;
    std::function<void(engine::GameObject&)> ride;
    Vec3 moves;      // roughly, after 2 s
    Vec3 boardFrom;  // in its sensor, clear of its colliders
  };
  // Every entry pairs a control with the direction it should move the vehicle. The plane gets an
  // acceleration of -1 and is still expected to travel along positive z, unlike the horse, which
  // gets 1.
  const std::vector<Case> cases = {
      {"Vehicles/Heli",
       [](engine::GameObject& v) { v.GetComponent<vehicles::HelicopterController>()->SetLiftForce(1); },
       Vec3(0, 1, 0), Vec3(1.7f, 0.05f, 0)},
      {"Vehicles/Horse",
       [](engine::GameObject& v) { v.GetComponent<vehicles::HorseController>()->SetAccel(1); }, Vec3(0, 0, 1),
       Vec3(1.7f, 0.05f, 0)},
      {"Vehicles/Plane",
       [](engine::GameObject& v) { v.GetComponent<vehicles::PlaneController>()->SetAccel(-1); },
       Vec3(0, 0, 1), Vec3(1.6f, 0.05f, -2.2f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.templateName);
    RiderRoom r(c.templateName);
    // An assertion that fails inside Board only leaves Board; this wrapper ends the test before it
    // uses a vehicle that may be null.
    ASSERT_NO_FATAL_FAILURE(r.Board(c.boardFrom));
    const Vec3 start = r.VehicleOf(1)->transform().position();
    c.ride(r.VehicleOf(1)->gameObject());
    r.room.RunFor(2);
    const Vec3 moved = r.VehicleOf(1)->transform().position() - start;
    // The dot product with a direction of length 1 is the distance covered that way, so drifting
    // sideways does not count.
    EXPECT_GT(Vec3::Dot(moved, c.moves), 1) << "the rider's client moves it";
    // The allowed gap grows with the trip: after 6 units the copy may be less than 3 behind, while
    // a copy that never moved would be 6 behind.
    EXPECT_LT(Vec3::Distance(r.VehicleOf(0)->transform().position(), r.VehicleOf(1)->transform().position()),
              0.5f * moved.Magnitude())
        << "the other client follows";
  }
}

TEST(VehicleRoom, TheHelicopterGunAimedWithTheMouseTurnsTheSameWayOnTheOtherClient) {
  RiderRoom r("Vehicles/Heli");
  ASSERT_NO_FATAL_FAILURE(r.Board(Vec3(1.7f, 0.05f, 0)));
  engine::World& flying = r.room.World(1);
  flying.CreateObject("GameController").AddComponent<match::GameController>().OurPlayer = r.rider;
  flying.CreateObject("VehicleControls").AddComponent<vehicles::HeliInputController>();
  // One step lets the new controller start before the mouse moves.
  r.room.Step();
  engine::Input& input = flying.Get<engine::Input>();
  auto aim = [&](size_t i) {
    const Vec3 euler = r.VehicleOf(i)->gunController->transform().localEulerAngles();
    // Euler angles may come back as 345 for a tilt of -15; DeltaAngle from 0 makes them signed, so
    // they can be subtracted and compared.
    return engine::Vec2(engine::Mathf::DeltaAngle(0, euler.x), engine::Mathf::DeltaAngle(0, euler.y));
  };
  const engine::Vec2 straight = aim(1);
  ASSERT_NEAR(aim(0).y, straight.y, 1e-3f) << "both guns start straight";
  // 200 pixels left and 100 down: 30 degrees to the left and 15 lower.
  input.MoveMouse(engine::Vec2(400, 300));
  r.room.Step();
  // MoveMouse takes a position, so the earlier call only sets the starting point. From (400, 300)
  // to (200, 200) is -200 and -100 pixels, and at 0.15 degrees a pixel that is 30 and 15 degrees.
  input.MoveMouse(engine::Vec2(200, 200));
  r.room.Step();
  ASSERT_NEAR(aim(1).y, straight.y - 30, 1e-3f) << "the mouse turns the rider's gun";
  ASSERT_NEAR(aim(1).x, straight.x + 15, 1e-3f);
  r.room.RunFor(1);
  // The other client gets the angles over the network, so they are compared after a second and
  // with a wider tolerance than on the rider's side.
  EXPECT_NEAR(aim(0).y, aim(1).y, 0.5f) << "the copy's gun turned with it";
  EXPECT_NEAR(aim(0).x, aim(1).x, 0.5f);
}

// Client 2 joins a room where client 1 drives the damaged car.
class LateJoinCarRoom : public CarRoom {
 protected:
  // Two clients join at first; the third has a prepared world but stays unconnected until the test
  // connects it.
  LateJoinCarRoom() : CarRoom({.latency = 0.03, .jitter = 0.01}, 2) {}
};

TEST_F(LateJoinCarRoom, AJoiningPlayerSeesTheDriverInItsDamagedCar) {
  // The last argument keeps the wait to the two clients in the room.
  const int driver = SpawnRooster(1, Vec3(1.6f, 0.05f, 0), 2);
  AskSeat(1, driver);
  ASSERT_TRUE(Seated(1, driver, 2));
  // The car drives on while client 2 joins, so the joiner cannot find it right by assuming the
  // spot where it was placed.
  Car(1)->accel = 1;
  // The battle-royale zone's kind of hit: no one's, the master client's word.
  Car(0)->ApplyDamage(60, 0);
  sim.RunFor(1);
  ASSERT_FLOAT_EQ(Car(1)->hp(), 40);

  ASSERT_TRUE(sim.Connect(2) && sim.JoinRoom(2, "Track"));
  ASSERT_TRUE(sim.RunUntil([&] { return Car(2) && Rooster(2, driver); }));
  sim.RunFor(0.5);
  EXPECT_FLOAT_EQ(Car(2)->hp(), 40) << "the driver's client told the joiner";
  // The joiner's rooster announces itself; the driver's client tells it where its rooster sits.
  const int joiner = SpawnRooster(2, Vec3(-8, 0.05f, 0));
  // The driver's client is told of the newcomer by a direct call, with its own copies of both
  // roosters, and passes the seat on from there.
  Rooster(1, driver)->OnNewPlayerJoined(*Rooster(1, joiner));
  sim.RunFor(0.5);
  EXPECT_TRUE(Rooster(2, driver)->isInCar);
  EXPECT_EQ(Car(2)->SeatHolder(), driver);
  EXPECT_EQ(Rooster(2, driver)->transform().parent(), Car(2)->PlayerPlacePivot);
  EXPECT_LT(Vec3::Distance(Car(2)->transform().position(), Car(1)->transform().position()), 5)
      << "the stream placed the car";
}

// The driver's client streams the car: the other clients' copies follow it without jumps.
class LossyCarRoom : public CarRoom {
 protected:
  // A tenth of a second of delay and one message in ten lost make gaps that the copy has to
  // bridge.
  LossyCarRoom() : CarRoom({.latency = 0.1, .jitter = 0.01, .loss = 0.1}) {}
};

TEST_F(LossyCarRoom, ADrivenCarShowsASmoothPoseOnTheOtherClients) {
  const int driver = SpawnRooster(1, Vec3(1.6f, 0.05f, 0));
  AskSeat(1, driver);
  ASSERT_TRUE(Seated(1, driver));
  CarController& car = *Car(1);
  car.accel = 1;
  // Steering bends the path, so the copy has to follow a turn and not just a straight line.
  car.steer = 0.3f;
  Vec3 last = Car(0)->transform().position();
  Vec3 lastDriven = car.transform().position();
  float largestStep = 0;
  float largestDrivenStep = 0;
  // 240 frames are 4 s of driving. The largest step per frame is kept for the copy and for the
  // driven car, since a single jump would vanish in an average.
  for (int frame = 0; frame < 240; ++frame) {
    sim.Step();
    const Vec3 now = Car(0)->transform().position();
    largestStep = std::fmax(largestStep, Vec3::Distance(now, last));
    largestDrivenStep = std::fmax(largestDrivenStep, Vec3::Distance(car.transform().position(), lastDriven));
    last = now;
    lastDriven = car.transform().position();
  }
  const Vec3 driven = car.transform().position();
  EXPECT_GT(Vec3::Distance(driven, CAR_AT), 5) << "the car drove";
  // The copy shows the pose of a fraction of a second ago: within the distance covered in 0.6 s.
  EXPECT_LT(Vec3::Distance(last, driven), largestDrivenStep / sim.FrameTime() * 0.6);
  // It glides between the samples (10 a second): no frame moves it half the way the car covers from
  // one sample to the next, even where a lost sample makes it catch up.
  const double betweenSamples = largestDrivenStep / sim.FrameTime() / sim.Client(1).SendRate();
  EXPECT_LT(largestStep, 0.5 * betweenSamples);
  // The copy's body is kinematic: the streamed pose moves it, and forces in client 0's physics do
  // not.
  EXPECT_TRUE(Car(0)->GetComponent<engine::Rigidbody>()->isKinematic());
}

}  // namespace
}  // namespace vehiclestest
