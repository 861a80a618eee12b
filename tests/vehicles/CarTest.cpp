/*
 * Runs a car in a small simulated world and checks sleeping and waking, boarding, keyboard
 * control, engine sound, camera placement and destruction. The fixture builds the scene and steps
 * it two frames, so a test starts with the player already standing within reach of the car. Tests
 * act through the switcher, simulated keys or direct calls, then advance simulated time before
 * reading the results. The order matters: a state change is checked only after enough frames or
 * seconds have passed for the components to react.
 */
#include <gtest/gtest.h>

#include <string>

#include "character/CharacterMotor.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/math/Quat.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/WheelVehicle.h"
#include "engine/templates/Templates.h"
#include "match/FloorTrigger.h"
#include "match/GameController.h"
#include "support/ContentWorld.h"
#include "vehicles/CarCamera.h"
#include "vehicles/CarCloneAssist.h"
#include "vehicles/CarController.h"
#include "vehicles/CarInputController.h"
#include "vehicles/CarOrPlayerSwitcher.h"
#include "vehicles/VehicleEngineSound.h"

namespace vehiclestest {
namespace {

using character::CharacterMotor;
using engine::Vec3;
using vehicles::CarController;

// One world outside any room, with a car at the origin and our player beside it.
class CarWorld : public ::testing::Test {
 protected:
  // The player is spawned before the GameController because its OurPlayer is set from that
  // pointer. The two closing frames let the new components run; after them the player already
  // holds the car's offer in myCar, which WalkingAwayFromTheCarTakesItsOfferBack asserts at once.
  CarWorld() {
    engine::World& world = content.world();
    engine::GameObject* spawned =
        engine::Templates::Spawn(world, "Vehicles/Car", Vec3(0, 0.1f, 0), engine::Quat::Identity());
    car = spawned->GetComponent<CarController>();
    player = &content.SpawnRooster(Vec3(1.6f, 0.05f, 0));
    world.CreateObject("GameController").AddComponent<match::GameController>().OurPlayer = player;
    engine::GameObject& person = world.CreateObject("MainCamera");
    person.SetTag("MainCamera");
    person.AddComponent<engine::Camera>();
    camera = &person.AddComponent<vehicles::CarCamera>();
    switcher = &person.AddComponent<vehicles::CarOrPlayerSwitcher>();
    world.CreateObject("VehicleControls").AddComponent<vehicles::CarInputController>();
    content.Frames(2);
  }

  // Asleep needs all three signs together: vp off, underCollider on and carCloneAssist on. A false
  // result therefore only says that at least one of them differs, not that the car is fully awake.
  bool Asleep() const {
    return !car->vp->enabled() && car->underCollider->enabled() && car->carCloneAssist->enabled();
  }

  // The raw pointers below are borrowed from objects living in this world, so they are valid only
  // while those objects exist.
  support::ContentWorld content;
  CarController* car = nullptr;
  CharacterMotor* player = nullptr;
  vehicles::CarCamera* camera = nullptr;
  vehicles::CarOrPlayerSwitcher* switcher = nullptr;
};

TEST_F(CarWorld, AnEmptyCarSleepsAndTheDriverWakesIt) {
  EXPECT_FALSE(Asleep());
  content.Run(2.2);
  EXPECT_TRUE(Asleep()) << "2 s after its start";
  ASSERT_EQ(player->myCar.Get(), car);
  switcher->EnterCar();
  content.Frames(2);
  ASSERT_TRUE(player->isInCar);
  EXPECT_FALSE(Asleep());
  // Six seconds is longer than both the 2 s start delay and the 4 s delay after leaving, so a
  // timer that kept counting under a driver would show up here.
  content.Run(6);
  EXPECT_FALSE(Asleep()) << "never while driven";
  switcher->GetOutFromCar();
  // The two runs bracket the 4 s delay: at 3.5 s the car must still be awake, at 4.5 s it must be
  // asleep.
  content.Run(3.5);
  EXPECT_FALSE(Asleep());
  content.Run(1);
  EXPECT_TRUE(Asleep()) << "4 s after the driver left";
}

TEST_F(CarWorld, ASleepingCarWakesWhenHitAndSleepsAgain) {
  content.Run(2.2);
  ASSERT_TRUE(Asleep());
  // A hit of 10 leaves 90 health and must wake the car by the next frame. The 4.2 s run that
  // follows just passes the delay counted from the hit.
  car->ApplyDamage(10, 0);
  content.Frames(1);
  EXPECT_FLOAT_EQ(car->hp(), 90);
  EXPECT_FALSE(Asleep());
  content.Run(4.2);
  EXPECT_TRUE(Asleep()) << "4 s after the hit";
}

TEST_F(CarWorld, WalkingAwayFromTheCarTakesItsOfferBack) {
  ASSERT_EQ(player->myCar.Get(), car);
  // Moving from x = 1.6 to x = 8 puts the player out of reach. Once the offer is withdrawn,
  // EnterCar has no car to board and isInCar stays false.
  player->transform().SetPosition(Vec3(8, 0.05f, 0));
  content.Run(0.3);
  EXPECT_EQ(player->myCar.Get(), nullptr);
  switcher->EnterCar();
  content.Frames(2);
  EXPECT_FALSE(player->isInCar);
}

TEST_F(CarWorld, TheKeysDriveWithTheHandBrakeOnWhileNothingIsPressed) {
  engine::Input& input = content.world().Get<engine::Input>();
  switcher->EnterCar();
  content.Frames(2);
  ASSERT_TRUE(player->isInCar);
  EXPECT_FLOAT_EQ(car->ebrake, vehicles::CarInputController::IDLE_HAND_BRAKE);
  // The line above ties the idle hand brake to the controller's constant; this one pins the
  // constant's value, so changing it must be done here as well.
  EXPECT_FLOAT_EQ(car->ebrake, 0.63181f);
  struct Case {
    const char* key;
    float accel, brake, steer;
  };
  // Steering alone does not release the hand brake: for W accel is 1, so ebrake must be 0, while
  // for A both accel and brake are 0, so ebrake stays at 0.63181. The frame after each release
  // clears the key before the next case.
  for (const Case& c : {Case{"W", 1, 0, 0}, Case{"S", 0, 1, 0}, Case{"A", 0, 0, -1}, Case{"D", 0, 0, 1}}) {
    input.PressKey(c.key);
    content.Frames(1);
    EXPECT_FLOAT_EQ(car->accel, c.accel) << c.key;
    EXPECT_FLOAT_EQ(car->brake, c.brake) << c.key;
    EXPECT_FLOAT_EQ(car->steer, c.steer) << c.key;
    EXPECT_FLOAT_EQ(car->ebrake, c.accel == 0 && c.brake == 0 ? 0.63181f : 0) << c.key;
    input.ReleaseKey(c.key);
    content.Frames(1);
  }
  const Vec3 start = car->transform().position();
  input.PressKey("W");
  content.Run(2);
  // The car was spawned with the identity rotation, so its forward is the world's z axis and the z
  // difference is the distance driven.
  EXPECT_GT(car->transform().position().z - start.z, 3) << "forward is the car's forward";
  input.ReleaseKey("W");
  // Getting off lets the inputs go.
  switcher->GetOutFromCar();
  content.Frames(2);
  EXPECT_FLOAT_EQ(car->accel, 0);
}

TEST_F(CarWorld, TheEngineSoundsWhileDrivenRisingWithThrottleAndSpeed) {
  const auto& sound = *car->GetComponent<vehicles::VehicleEngineSound>();
  const engine::AudioSource& loop = *sound.source;
  content.Run(0.5);
  EXPECT_FALSE(loop.isPlaying()) << "nobody in it";
  switcher->EnterCar();
  content.Run(0.5);
  ASSERT_TRUE(player->isInCar);
  EXPECT_TRUE(loop.isPlaying());
  EXPECT_TRUE(loop.loop());
  // Pitch is compared within one PITCH_STEP because it moves in steps, not continuously.
  EXPECT_NEAR(loop.pitch, sound.idlePitch, vehicles::VehicleEngineSound::PITCH_STEP);
  EXPECT_NEAR(loop.volume, sound.idleVolume, 0.05f);
  // The count is taken while idling, so a higher count later proves that the loop was restarted
  // during acceleration.
  const int idleStarts = content.Played("engine");
  engine::Input& input = content.world().Get<engine::Input>();
  input.PressKey("W");
  content.Run(3);
  // These checks run while W is still held, since the volume is expected at its top only under
  // full throttle.
  EXPECT_GT(sound.SpeedShare(), 0.3f);
  EXPECT_GT(loop.pitch, sound.idlePitch + 0.3f) << "higher with speed";
  EXPECT_FLOAT_EQ(loop.volume, sound.topVolume) << "full throttle";
  EXPECT_GT(content.Played("engine"), idleStarts) << "started again at the new pitch";
  input.ReleaseKey("W");
  switcher->GetOutFromCar();
  content.Frames(2);
  EXPECT_FALSE(loop.isPlaying()) << "the driver got off";
}

TEST_F(CarWorld, TheCarCameraStandsBehindAndAboveAndBacksOffWithSpeed) {
  // Fixed settings make the expected positions exact. At speed 0 the camera sits 2 above and 6
  // behind, at (0, 2, -6); at speed 20 the distance grows to 6.6 while the height stays 2.
  car->camFollowSettings = {.height = 2, .diastance = 6, .angle = 10, .speedDistanceK = 0.5f};
  camera->Enable();
  camera->SetTarget(&car->transform());
  const engine::Transform& cam = engine::Camera::Main(content.world())->transform();
  camera->Place(Vec3(0, 0, 0), 0);
  EXPECT_NEAR(Vec3::Distance(cam.position(), Vec3(0, 2, -6)), 0, 1e-4f);
  camera->Place(Vec3(0, 0, 0), 20);
  EXPECT_NEAR(Vec3::Distance(cam.position(), Vec3(0, 2, -6.6f)), 0, 1e-4f);
  EXPECT_NEAR(cam.eulerAngles().x, 10, 1e-3f) << "the camera's pitch";
}

TEST_F(CarWorld, ACarThatFallsIntoTheOutOfMapFloorIsWreckedAndRemoved) {
  engine::GameObject& floor = content.AddBox("OutOfMapFloor", Vec3(30, -20, 0), Vec3(20, 2, 20));
  floor.GetComponent<engine::BoxCollider>()->SetIsTrigger(true);
  floor.AddComponent<match::FloorTrigger>();
  // The floor box is 2 high around y = -20, so its top is at -19 and the car drops about 4 units
  // onto it, within the first second.
  car->transform().SetPosition(Vec3(30, -15, 0));
  // The Ref turns false once the car is removed, which the raw car pointer can't show. That is why
  // car is read only before the second run, and watched alone after it.
  engine::Ref<CarController> watched = car;
  content.Run(1);
  ASSERT_TRUE(watched);
  EXPECT_TRUE(car->crashed);
  EXPECT_FLOAT_EQ(car->hp(), 0);
  content.Run(3);
  EXPECT_FALSE(watched) << "removed 2.7 s after the explosion";
}

}  // namespace
}  // namespace vehiclestest
