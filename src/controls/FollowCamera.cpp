/*
 * Places the main camera behind the local character and hands the character an aim point measured
 * from that camera. Turn only changes yaw and pitch; LateUpdate applies them, shortening the reach
 * when the swept ball meets a wall.
 */
#include "controls/FollowCamera.h"

#include "character/CharacterMotor.h"
#include "core/CameraMode.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quat.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "match/GameController.h"

namespace controls {

using engine::Quat;
using engine::Vec3;

void FollowCamera::Turn(const engine::Vec2& mouseDelta) {
  // Yaw wraps at 360: from 350, a move of 100 pixels at 0.15 gives 365, stored as 5.
  yaw = engine::Mathf::Repeat(yaw + mouseDelta.x * sensitivity, 360);
  pitch = engine::Mathf::Clamp(pitch - mouseDelta.y * sensitivity, minPitch, maxPitch);
}

void FollowCamera::LateUpdate() {
  match::GameController* controller = match::GameController::instance(world());
  character::CharacterMotor* player = controller ? controller->OurPlayer.Get() : nullptr;
  engine::Camera* camera = engine::Camera::Main(world());
  if (!player || !camera) return;
  if (followed_.Get() != player) {
    followed_ = player;
    // Only the heading is taken from a new character; pitch carries over.
    yaw = player->transform().eulerAngles().y;
  }

  const Quat view = Quat::Euler(pitch, yaw, 0);
  const Vec3 pivot = player->transform().position() + Vec3(0, height, 0);
  const Vec3 back = view * Vec3::Back();
  float reach = distance;
  // Leaving out the character's layer keeps its own colliders from stopping the sweep, and passes
  // through whatever else is on that layer.
  const engine::LayerMask walls = engine::LayerMask::All().Without(player->gameObject().layer());
  if (const auto hit = world().Get<engine::Physics>().SphereCast(pivot, wallMargin, back, distance, walls,
                                                                 engine::QueryTriggers::Ignore)) {
    reach = hit->distance;
  }
  const Vec3 eye = pivot + back * reach;
  camera->transform().SetPositionAndRotation(eye, view);
  player->SetTargetAndLookPoint(eye + view * Vec3::Forward() * AIM_DISTANCE, core::CamMode::TPSnormal);
}

}  // namespace controls
