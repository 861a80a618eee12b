#pragma once

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/math/Vec3.h"
#include "vehicles/CarCamParams.h"

namespace engine {
class GameObject;
class Rigidbody;
class Transform;
}  // namespace engine

namespace vehicles {

// Places the world's main camera behind the car (or plane) our player drives, at every physics step: it
// follows the car's forward and ground-normal up 5 % of the way each step (only its yaw with stayFlat), backs
// off `diastance` plus `speedDistanceK` x `diastance` x speed / 100, and rises `height`. The look input (the
// back view) turns it around the car.
class CarCamera : public engine::Component {
 public:
  CarCamParams camParams;
  // Look input: (0, 1) ahead, (0, -1) the back view.
  float xInputAxis = 0;
  float yInputAxis = 0;
  bool stayFlat = true;

  engine::Vec3 lookDir = engine::Vec3::Forward();
  engine::Vec3 forwardLook = engine::Vec3::Forward();
  engine::Vec3 upLook = engine::Vec3::Up();

  void Awake() override;
  void FixedUpdate() override;

  void Enable();
  void Disable();
  void SetTarget(engine::Transform* target);
  void EnterBackViewMode() { yInputAxis = -1; }
  void OutFromBackViewMode() { yInputAxis = 1; }
  bool IsInBackViewMode() const { return yInputAxis == -1; }
  void SetInput(float x, float y);

  // Where the camera stands for a car at that pose and speed (km/h), given the smoothed directions.
  void Place(const engine::Vec3& targetPosition, float speed);

 private:
  // The main camera's transform, or null.
  engine::Transform* Cam() const;

  engine::Ref<engine::GameObject> target_;
  engine::Ref<engine::Rigidbody> targetBody_;
};

}  // namespace vehicles
