/*
 * Drives the main camera from a target's pose and speed. SetTarget picks the follow settings and
 * seeds the smoothed directions, FixedUpdate eases them toward the target and the look input, and
 * Place turns them into a camera pose. The main camera is looked up on each use, so nothing here
 * holds on to it.
 */
#include "vehicles/CarCamera.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/math/Quat.h"
#include "engine/physics/Rigidbody.h"
#include "vehicles/CarController.h"
#include "vehicles/PlaneController.h"

namespace vehicles {

using engine::Quat;
using engine::Vec3;

namespace {
// Shares are applied per physics step, so changing the step length changes how quickly the camera
// catches up.
constexpr float FOLLOW = 0.05f;
constexpr float LOOK_TURN = 0.1f;
constexpr float KMH_PER_UNIT_PER_SECOND = 3.6f;
}  // namespace

void CarCamera::Awake() {
  SetEnabled(false);
}

engine::Transform* CarCamera::Cam() const {
  engine::Camera* camera = engine::Camera::Main(world());
  return camera ? &camera->transform() : nullptr;
}

void CarCamera::Enable() {
  SetEnabled(true);
  engine::Camera* camera = engine::Camera::Main(world());
  if (!camera) return;
  // Unparented, so that no parent's movement adds to the pose Place sets.
  camera->transform().SetParent(nullptr);
  camera->nearClipPlane = 0.3f;
  camera->fieldOfView = 60;
}

void CarCamera::Disable() {
  SetEnabled(false);
}

void CarCamera::SetTarget(engine::Transform* target) {
  target_ = target ? &target->gameObject() : nullptr;
  targetBody_ = target ? target->gameObject().GetComponent<engine::Rigidbody>() : nullptr;
  // A target with neither controller keeps the camParams already in place.
  if (const auto* car = target ? target->gameObject().GetComponent<CarController>() : nullptr) {
    camParams = car->camFollowSettings;
  } else if (const auto* plane = target ? target->gameObject().GetComponent<PlaneController>() : nullptr) {
    camParams = plane->camFollowSettings;
  }
  if (target) {
    // Starting from the target's own directions avoids a slow swing over from the previous
    // target's.
    forwardLook = target->forward();
    upLook = target->up();
  }
}

void CarCamera::SetInput(float x, float y) {
  xInputAxis = x;
  yInputAxis = y;
}

void CarCamera::FixedUpdate() {
  const engine::GameObject* followed = target_.Get();
  if (!followed || !followed->activeInHierarchy()) return;
  const engine::Transform* target = &followed->transform();
  Vec3 targetForward = target->forward();
  Vec3 targetUp = target->up();
  if (stayFlat) {
    targetForward.y = 0;
    // A target pointing straight up or down has no flat forward, so the last smoothed one stands
    // in.
    targetForward = targetForward.SqrMagnitude() > 0 ? targetForward.Normalized() : forwardLook;
    targetUp = Vec3::Up();
  }
  // No input counts as looking ahead, so releasing the controls turns the view back.
  const Vec3 wanted =
      (xInputAxis != 0 || yInputAxis != 0) ? Vec3(xInputAxis, 0, yInputAxis).Normalized() : Vec3::Forward();
  lookDir = Quat::Slerp(Quat::LookRotation(lookDir), Quat::LookRotation(wanted), LOOK_TURN) * Vec3::Forward();
  upLook = Vec3::Lerp(upLook, targetUp, FOLLOW).Normalized();
  forwardLook = Vec3::Lerp(forwardLook, targetForward, FOLLOW).Normalized();
  const engine::Rigidbody* body = targetBody_.Get();
  Place(target->position(), body ? body->velocity().Magnitude() * KMH_PER_UNIT_PER_SECOND : 0);
}

void CarCamera::Place(const Vec3& targetPosition, float speed) {
  engine::Transform* cam = Cam();
  if (!cam) return;
  const Quat looker = Quat::LookRotation(forwardLook, upLook);
  // With distance 6 and factor 0.5, a speed of 100 gives 6 + 0.5 * 6 * 100 / 100 = 9.
  const float distance = camParams.diastance + camParams.speedDistanceK * camParams.diastance * speed / 100;
  // Stepping back along lookDir puts the camera behind for (0, 0, 1) and in front, facing back,
  // for (0, 0, -1).
  cam->SetPosition(targetPosition + looker * (-lookDir * distance) + Vec3(0, camParams.height, 0));
  cam->SetRotation(Quat::LookRotation(looker * lookDir, looker * Vec3::Up()));
  if (stayFlat) {
    Vec3 euler = cam->localEulerAngles();
    // Only the pitch is replaced; the yaw still comes from the look direction.
    euler.x = camParams.angle;
    cam->SetLocalEulerAngles(euler);
  }
}

}  // namespace vehicles
