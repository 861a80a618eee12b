/*
 * Moves the main camera in LateUpdate: view type 2 flies it to a fixed point, the other types
 * follow the target's transform. The component starts switched off; Enable turns it on and frees
 * the camera from its parent, SeTarget names the horse and SetType picks the view.
 */
#include "vehicles/HorseCamera.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quat.h"
#include "vehicles/HorseController.h"

namespace vehicles {

using engine::Mathf;
using engine::Quat;
using engine::Vec3;

namespace {
constexpr float HEIGHT_DAMPING = 7;
const Vec3 FIXED_VIEW_POINT(0, 15, 0);
const Vec3 FIXED_VIEW_LOOK(0, 5, 50);
}  // namespace

void HorseCamera::Awake() {
  SetEnabled(false);
}

void HorseCamera::Start() {
  distance = wantedDistance = initNearDistance;
  rotationDamping = 7;
}

void HorseCamera::Enable() {
  SetEnabled(true);
  if (engine::Camera* camera = engine::Camera::Main(world())) camera->transform().SetParent(nullptr);
}

void HorseCamera::SeTarget(engine::Transform* horse) {
  // A null horse clears the target but keeps the last follow settings.
  target = horse ? &horse->gameObject() : nullptr;
  const HorseController* controller = horse ? horse->gameObject().GetComponent<HorseController>() : nullptr;
  if (controller) camFollowSettings = controller->camFollowSettings;
}

void HorseCamera::SetType(uint8_t type) {
  typeOfCameraView = type;
  if (type == 2) {
    if (engine::Camera* camera = engine::Camera::Main(world())) fixedCarPos = camera->transform().position();
    FixTime = static_cast<float>(world().time().time);
  } else {
    // This changes the near distance alone; wantedDistance takes it up at the next updateDistance
    // call. At near distance 8, a share of 0.5 gives 12.
    initNearDistance = type == 1 ? 15.0f : 8.0f;
  }
}

void HorseCamera::updateDistance(float carSpeedCoefficient) {
  wantedDistance = (carSpeedCoefficient + 1) * initNearDistance;
}

void HorseCamera::LateUpdate() {
  engine::Camera* camera = engine::Camera::Main(world());
  if (!camera) return;
  engine::Transform& cam = camera->transform();
  if (typeOfCameraView == 2) {
    // Seconds since SetType(2) serve as the blend factor, so the camera reaches the fixed point
    // after one second.
    const float t = static_cast<float>(world().time().time) - FixTime;
    cam.SetPosition(Vec3::Lerp(fixedCarPos, FIXED_VIEW_POINT, t));
    cam.SetRotation(Quat::LookRotation(FIXED_VIEW_LOOK - cam.position()));
    return;
  }
  if (const engine::GameObject* horse = target.Get())
    Follow(cam, horse->transform(), static_cast<float>(engine::Time::FIXED_DELTA_TIME));
}

void HorseCamera::Follow(engine::Transform& cam, const engine::Transform& followed, float deltaTime) {
  const Vec3 horse = followed.position();
  // LerpAngle takes the short way round: from 350 to 10 degrees it passes through 0.
  const float yaw =
      Mathf::LerpAngle(cam.eulerAngles().y, followed.eulerAngles().y, rotationDamping * deltaTime);
  distance = Mathf::Lerp(camFollowSettings.diastance, wantedDistance, distanceDamping * deltaTime);
  const float height =
      Mathf::Lerp(cam.position().y, horse.y + camFollowSettings.height, HEIGHT_DAMPING * deltaTime);
  Vec3 position = horse - Quat::Euler(0, yaw, 0) * Vec3::Forward() * distance;
  // The offset above is level, turned by yaw alone, so the smoothed height can simply replace y.
  position.y = height;
  cam.SetPosition(position);
  cam.SetRotation(Quat::LookRotation(horse + Vec3(0, camFollowSettings.height, 0) - position));
  Vec3 euler = cam.localEulerAngles();
  // The fixed angle replaces the pitch that LookRotation gave; the heading towards the horse
  // stays.
  euler.x = camFollowSettings.angle;
  cam.SetLocalEulerAngles(euler);
}

}  // namespace vehicles
