/*
 * Drives a four-wheeled car through throttle, steering, brake and reverse and checks its wheel
 * poses, path and signed speed. AddCar builds the body, its box and the wheels above a floor that
 * each test adds first. The car needs time to settle on its springs before wheel heights mean
 * anything.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsFixture.h"
#include "engine/physics/WheelVehicle.h"

namespace physicstest {
namespace {

// A one-tonne car on a floor: front wheels steer, rear wheels drive.
class VehicleTest : public PhysicsTest {
 protected:
  WheelVehicle& AddCar() {
    GameObject& car = world.CreateObject("Car");
    car.transform().SetPosition(Vec3(0, 1, 0));
    car.AddComponent<Rigidbody>().SetMass(1000);
    car.AddComponent<BoxCollider>().SetSize(Vec3(1.8f, 0.6f, 4));
    auto& vehicle = car.AddComponent<WheelVehicle>();
    // This order fixes the wheel indices the tests use: 0 and 1 are the front pair, left then
    // right, and 2 and 3 the rear pair.
    for (float z : {1.4f, -1.4f}) {
      for (float x : {-0.8f, 0.8f}) {
        WheelSettings wheel;
        wheel.position = Vec3(x, -0.2f, z);
        wheel.radius = 0.35f;
        wheel.suspensionRestLength = 0.35f;
        wheel.steered = z > 0;
        wheel.driven = z < 0;
        vehicle.AddWheel(wheel);
      }
    }
    return vehicle;
  }
};

TEST_F(VehicleTest, ThrottleDrivesForwardAndSteeringTurnsTheCar) {
  struct Case {
    float steering;
    int turn;  // sign of the sideways drift and of the heading change
  };
  AddFloor();
  for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{-1, -1}}) {
    WheelVehicle& vehicle = AddCar();
    Transform& car = vehicle.transform();
    Run(1);  // settles on its springs
    for (int i = 0; i < vehicle.wheelCount(); ++i) {
      EXPECT_TRUE(vehicle.IsWheelGrounded(i));
      // A wheel of radius 0.35 standing on the floor at y = 0 has its centre at 0.35.
      EXPECT_NEAR(vehicle.GetWheelPose(i).position.y, 0.35f, 0.05f);
    }
    vehicle.SetThrottle(1);
    vehicle.SetSteering(c.steering);
    Run(0.1f);
    // The front wheels turn by the steering angle; the rear ones keep straight.
    const float frontYaw =
        Vec3::SignedAngle(car.right(), vehicle.GetWheelPose(0).rotation * Vec3::Right(), Vec3::Up());
    const float rearYaw =
        Vec3::SignedAngle(car.right(), vehicle.GetWheelPose(2).rotation * Vec3::Right(), Vec3::Up());
    EXPECT_NEAR(frontYaw, c.steering * vehicle.maxSteeringAngle(), 0.5f);
    EXPECT_NEAR(rearYaw, 0.0f, 0.5f);
    Run(3);

    const Vec3 position = car.position();
    EXPECT_GT(position.z, 3.0f) << c.steering;
    EXPECT_GT(vehicle.speedKmh(), 10.0f) << c.steering;
    if (c.turn == 0) {
      EXPECT_NEAR(position.x, 0.0f, 0.1f);
      EXPECT_NEAR(car.forward().x, 0.0f, 0.02f);
    } else {
      // Multiplying by the turn lets one check serve both sides: for a left turn, x = -2 becomes
      // 2.
      EXPECT_GT(position.x * static_cast<float>(c.turn), 1.0f) << c.steering;
      EXPECT_GT(car.forward().x * static_cast<float>(c.turn), 0.3f) << c.steering;
    }
    // The next car starts at the same place.
    world.Destroy(car.gameObject());
  }
}

TEST_F(VehicleTest, BrakesStopTheCarAndReverseDrivesBackwards) {
  AddFloor();
  WheelVehicle& vehicle = AddCar();
  vehicle.SetThrottle(1);
  Run(2);
  // A car that never moved would pass the braking check below.
  ASSERT_GT(vehicle.speedKmh(), 10.0f);
  vehicle.SetThrottle(0);
  vehicle.SetBrake(1);
  Run(3);
  EXPECT_NEAR(vehicle.speedKmh(), 0.0f, 0.5f);
  vehicle.SetBrake(0);
  vehicle.SetThrottle(-1);
  Run(2);
  // Speed is signed along the car, so reversing must read as negative, not merely as moving.
  EXPECT_LT(vehicle.speedKmh(), -5.0f);
}

}  // namespace
}  // namespace physicstest
