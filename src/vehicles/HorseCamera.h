#pragma once

#include <cstdint>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/math/Vec3.h"
#include "vehicles/CarCamParams.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace vehicles {

// Places the main camera behind the horse our player rides, after every frame's updates: its yaw
// follows the horse's (rotationDamping), it stands `distance` behind and `height` above the horse
// and looks at the point `height` above it, pitched by `angle`. View type 0 follows at 8 units, type
// 1 at 15; type 2 flies from where the camera was towards (0, 15, 0) looking at (0, 5, 50).
class HorseCamera : public engine::Component {
 public:
  // The horse followed.
  engine::Ref<engine::GameObject> target;
  CarCamParams camFollowSettings;
  uint8_t typeOfCameraView = 0;
  float initNearDistance = 8;
  float distance = 0;
  float rotationDamping = 5.5f;
  float distanceDamping = 2;
  float wantedDistance = 0;
  engine::Vec3 fixedCarPos;
  float FixTime = 0;

  void Awake() override;
  void Start() override;
  void LateUpdate() override;

  void Enable();
  void Disable() { SetEnabled(false); }
  void SeTarget(engine::Transform* horse);
  void SetType(uint8_t type);
  // The wanted distance for a speed share k: (k + 1) x the near distance.
  void updateDistance(float carSpeedCoefficient);

 private:
  void Follow(engine::Transform& cam, const engine::Transform& followed, float deltaTime);
};

}  // namespace vehicles
