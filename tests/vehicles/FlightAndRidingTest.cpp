/*
 * Boards a helicopter, a horse, a plane and a plane on wheels in turn, and checks how each moves,
 * aims or animates under its rider. Every test first calls Board, which builds the scene, waits
 * for the vehicle to offer itself and puts the player in it. Input then comes from simulated keys
 * and mouse, or from direct calls on the plane's controller, and the results are read from
 * transforms, rigid bodies and animator values. Measurements are differences from a value saved
 * just before the action, so the saving must come first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "character/CharacterMotor.h"
#include "core/VehicleType.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/animation/Animator.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quat.h"
#include "engine/physics/Rigidbody.h"
#include "engine/templates/Templates.h"
#include "match/GameController.h"
#include "support/ContentWorld.h"
#include "vehicles/CarCamera.h"
#include "vehicles/CarInputController.h"
#include "vehicles/CarOrPlayerSwitcher.h"
#include "vehicles/HeliCamera.h"
#include "vehicles/HeliInputController.h"
#include "vehicles/HelicopterController.h"
#include "vehicles/HorseCamera.h"
#include "vehicles/HorseController.h"
#include "vehicles/HorseInputController.h"
#include "vehicles/PlaneCarController.h"
#include "vehicles/PlaneController.h"
#include "weapons/BaseWeaponScript.h"

namespace vehiclestest {
namespace {

using character::CharacterMotor;
using engine::Vec3;

// One world outside any room with a vehicle of that template at the origin, our player beside it,
// the cameras on the main camera and the vehicle controls; our player has boarded it.
class RiddenVehicle : public ::testing::Test {
 protected:
  // The setup is a method, not a constructor, because each test picks its own template and because
  // GoogleTest's fatal assertions need a function returning void. The camera object carries the
  // helicopter, horse and car cameras at once, and the controls object carries the three input
  // controllers, so the same scene serves every vehicle.
  void Board(const std::string& templateName) {
    engine::World& world = content.world();
    vehicle = engine::Templates::Spawn(world, templateName, Vec3(0, 0.1f, 0), engine::Quat::Identity());
    ASSERT_NE(vehicle, nullptr);
    player = &content.SpawnRooster(Vec3(1.9f, 0.05f, 0));
    world.CreateObject("GameController").AddComponent<match::GameController>().OurPlayer = player;
    engine::GameObject& main = world.CreateObject("MainCamera");
    main.SetTag("MainCamera");
    main.AddComponent<engine::Camera>();
    heliCamera = &main.AddComponent<vehicles::HeliCamera>();
    horseCamera = &main.AddComponent<vehicles::HorseCamera>();
    main.AddComponent<vehicles::CarCamera>();
    switcher = &main.AddComponent<vehicles::CarOrPlayerSwitcher>();
    engine::GameObject& controls = world.CreateObject("VehicleControls");
    controls.AddComponent<vehicles::CarInputController>();
    controls.AddComponent<vehicles::HeliInputController>();
    controls.AddComponent<vehicles::HorseInputController>();
    // Boarding takes two steps: the first frames let the vehicle's sensor set myCar, which
    // EnterCar depends on, and the next ones let the entry take effect before isInCar is checked.
    content.Frames(2);
    ASSERT_NE(player->myCar.Get(), nullptr) << "the sensor offers it";
    switcher->EnterCar();
    content.Frames(2);
    ASSERT_TRUE(player->isInCar);
  }

  // The key is already up when Hold returns, and the extra frame lets the vehicle see the release.
  // Anything that must be observed while a key is down has to press and release it by hand
  // instead.
  void Hold(const char* key, double seconds) {
    engine::Input& input = content.world().Get<engine::Input>();
    input.PressKey(key);
    content.Run(seconds);
    input.ReleaseKey(key);
    content.Frames(1);
  }

  const Vec3 At() const { return vehicle->transform().position(); }
  float Yaw() const { return vehicle->transform().eulerAngles().y; }

  support::ContentWorld content;
  // These stay null until Board has run.
  engine::GameObject* vehicle = nullptr;
  CharacterMotor* player = nullptr;
  vehicles::HeliCamera* heliCamera = nullptr;
  vehicles::HorseCamera* horseCamera = nullptr;
  vehicles::CarOrPlayerSwitcher* switcher = nullptr;
};

TEST_F(RiddenVehicle, TheHelicopterClimbsHoversTurnsAndLands) {
  Board("Vehicles/Heli");
  auto& heli = *vehicle->GetComponent<vehicles::HelicopterController>();
  EXPECT_TRUE(heliCamera->enabled());
  // While the helicopter is ridden, the main camera hangs from its target as a child; the end of
  // the test checks that leaving detaches it again.
  EXPECT_EQ(engine::Camera::Main(content.world())->transform().parent(), heli.CamTarget());
  const float ground = At().y;

  Hold("Space", 2);
  const float climbed = At().y - ground;
  EXPECT_NEAR(climbed, 2 * heli.vertSpeed, 1) << "Space climbs";
  // Nothing pressed: it hovers, whatever gravity says.
  const Vec3 hovering = At();
  content.Run(2);
  EXPECT_NEAR(Vec3::Distance(At(), hovering), 0, 0.05f);
  EXPECT_NEAR(vehicle->GetComponent<engine::Rigidbody>()->velocity().y, 0, 1e-3f);

  const float yaw = Yaw();
  Hold("D", 1);
  // DeltaAngle gives the shortest signed turn, so the comparison holds even if the yaw wraps past
  // 360 degrees.
  EXPECT_NEAR(engine::Mathf::DeltaAngle(yaw, Yaw()), heli.rotationSpeed, 3) << "a second of full stick";
  EXPECT_NEAR(vehicle->transform().eulerAngles().x, 0, 1e-3f) << "it stays level";

  const Vec3 before = At();
  Hold("W", 1);
  Vec3 flown = At() - before;
  // Height is dropped so that only the horizontal distance is compared with horizSpeed over one
  // second.
  flown.y = 0;
  EXPECT_NEAR(flown.Magnitude(), heli.horizSpeed, 1) << "W flies forward";

  // The descent is held for 4 s against a climb of 2 s, so the helicopter reaches the ground with
  // time to spare and must stop there.
  Hold("Left Ctrl", 4);
  EXPECT_NEAR(At().y, ground, 0.3f) << "it landed";
  player->OnLeaveCar(heli);
  content.Frames(2);
  EXPECT_FALSE(heliCamera->enabled());
  EXPECT_EQ(engine::Camera::Main(content.world())->transform().parent(), nullptr);
}

TEST_F(RiddenVehicle, TheMouseAimsTheHelicoptersGunAndItsButtonFiresIt) {
  Board("Vehicles/Heli");
  auto& heli = *vehicle->GetComponent<vehicles::HelicopterController>();
  weapons::BaseWeaponScript& gun = *heli.gunController;
  const float pitch = gun.transform().localEulerAngles().x;
  engine::Input& input = content.world().Get<engine::Input>();
  // This first move only sets the starting point, from which the next one counts as 100 pixels
  // right and 40 up.
  input.MoveMouse(engine::Vec2(400, 300));
  content.Frames(1);
  // 100 pixels right and 40 up; then far to the left, past the gun's reach.
  input.MoveMouse(engine::Vec2(500, 340));
  content.Frames(1);
  // The expected angles amount to 0.15 degrees per pixel: 100 pixels give 15 degrees of yaw and 40
  // give 6 of pitch. Moving up lowers the x angle, hence the minus.
  EXPECT_NEAR(engine::Mathf::DeltaAngle(0, gun.transform().localEulerAngles().y), 15, 1e-3f);
  EXPECT_NEAR(gun.transform().localEulerAngles().x, pitch - 6, 1e-3f);
  // From x = 500 this is 2500 pixels left, or 375 degrees at that rate, so the yaw must stop at
  // the limit, -GUN_YAW.
  input.MoveMouse(engine::Vec2(-2000, 340));
  content.Frames(1);
  EXPECT_NEAR(engine::Mathf::DeltaAngle(0, gun.transform().localEulerAngles().y),
              -vehicles::HeliInputController::GUN_YAW, 1e-3f);
  input.PressMouseButton(0);
  content.Run(0.5);
  input.ReleaseMouseButton(0);
  content.Frames(1);
  EXPECT_GE(gun.shootedBulletsCount, 2) << "the fire key fires while held";
}

TEST_F(RiddenVehicle, TheHorseRunsUpAStepTurnsTheOtherWayBackingUpAndShowsItsRun) {
  Board("Vehicles/Horse");
  auto& horse = *vehicle->GetComponent<vehicles::HorseController>();
  EXPECT_TRUE(horseCamera->enabled());
  // The box is 0.3 high around y = 0.15 and 12 long around z = 12, so its top is at 0.3 and it
  // spans z = 6 to 18. The horse starts near z = 0 and meets the edge at 6 before the z > 8 check.
  content.AddBox("Step", Vec3(0, 0.15f, 12), Vec3(6, 0.3f, 12));
  content.Run(0.5);
  const engine::Animator* animator = horse.animator;
  ASSERT_NE(animator, nullptr);
  EXPECT_FLOAT_EQ(animator->GetFloat("moveK"), 0) << "standing";

  engine::Input& input = content.world().Get<engine::Input>();
  // The key is pressed by hand because moveK must be read while the horse is still running.
  input.PressKey("W");
  content.Run(0.5);
  EXPECT_FLOAT_EQ(animator->GetFloat("moveK"), 1) << "running";
  content.Run(0.5);
  input.ReleaseKey("W");
  EXPECT_NEAR(At().y, 0.3f, 0.1f) << "up on the step, as a character climbs it";
  EXPECT_GT(At().z, 8) << "ran on";

  // Back and right: the horse turns to the left while it backs up.
  const float yaw = Yaw();
  input.PressKey("S");
  input.PressKey("D");
  content.Frames(30);
  input.ReleaseKey("S");
  input.ReleaseKey("D");
  // The sign is the point here: D alone would mean right, but combined with S the expected turn is
  // negative, maxRotationSpeed degrees for each of the 30 frames.
  EXPECT_NEAR(engine::Mathf::DeltaAngle(yaw, Yaw()), -30 * horse.maxRotationSpeed, 2.5f);
  content.Frames(3);
  EXPECT_FLOAT_EQ(animator->GetFloat("moveK"), 0);
}

TEST_F(RiddenVehicle, ThePlaneTakesOffAtSpeedAndNeverGoesFasterThanItsCap) {
  Board("Vehicles/Plane");
  auto& plane = *vehicle->GetComponent<vehicles::PlaneController>();
  auto& body = *vehicle->GetComponent<engine::Rigidbody>();
  const float ground = At().y;
  // The engine up button held, the stick a little back.
  plane.SetAccel(-1);
  plane.SetDelta(engine::Vec2(0, -0.3f));
  content.Run(1);
  EXPECT_NEAR(At().y, ground, 0.2f) << "too slow to fly, it rolls";
  float fastest = 0;
  // The loop covers 12 s at 60 frames a second and samples the speed every frame, so a brief
  // overshoot of the cap is caught even if the final speed is within it.
  for (int frame = 0; frame < 60 * 12; ++frame) {
    content.Frames(1);
    fastest = std::fmax(fastest, body.velocity().Magnitude());
  }
  EXPECT_GT(At().y - ground, 20) << "it took off and climbs";
  EXPECT_LE(fastest, plane.maxSpeed + 1e-3f);
  EXPECT_GT(fastest, plane.maxSpeed - 1) << "at full throttle";
  // A push past the cap is cut back at the next step.
  body.SetVelocity(vehicle->transform().forward() * 100);
  content.Frames(1);
  EXPECT_LE(body.velocity().Magnitude(), plane.maxSpeed + 1e-3f);
}

TEST_F(RiddenVehicle, ThePlaneOnWheelsDrivesAsACarAndSpinsItsPropellerOnlyWhileRidden) {
  Board("Vehicles/PlaneCar");
  auto& plane = *vehicle->GetComponent<vehicles::PlaneCarController>();
  EXPECT_EQ(plane.vehicleType, core::VehicleType::Car) << "the car's panel and camera";
  const engine::Transform& propeller = *plane.rotor;
  const float ground = At().y;
  const Vec3 start = At();
  // The rotation is copied by value, while propeller is a reference that keeps following the live
  // transform. Being local, it shows only the propeller's own spin, not the turning of the
  // vehicle.
  const engine::Quat still = propeller.localRotation();
  Hold("W", 3);
  // The dot product keeps only the part of the displacement along the vehicle's forward, so
  // sideways drift does not count as driving.
  EXPECT_GT(Vec3::Dot(At() - start, vehicle->transform().forward()), 4) << "the keys drive it";
  EXPECT_NEAR(At().y, ground, 0.3f) << "on its wheels";
  // W is already released at this point, so the propeller turns because the vehicle is ridden, not
  // because of the throttle.
  EXPECT_TRUE(plane.RotorSpinning());
  EXPECT_GT(engine::Quat::Angle(still, propeller.localRotation()), 1);
  switcher->GetOutFromCar();
  content.Frames(2);
  ASSERT_FALSE(player->isInCar);
  EXPECT_FALSE(plane.RotorSpinning());
  // A second copy is taken after the rider has left; an angle of 0 half a second later shows that
  // the propeller really stands still, beyond what RotorSpinning reports.
  const engine::Quat stopped = propeller.localRotation();
  content.Run(0.5);
  EXPECT_FLOAT_EQ(engine::Quat::Angle(stopped, propeller.localRotation()), 0);
}

}  // namespace
}  // namespace vehiclestest
