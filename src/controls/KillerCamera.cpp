/*
 * Runs the death view in two stages, a pull-back routine and then a fixed-offset follow in
 * LateUpdate. lookingFX decides which one owns the camera: while it is true, LateUpdate leaves the
 * pose alone. SetTarget restarts the routine from the camera's present pose, and Disable clears
 * the flag itself because a stopped routine no longer can.
 */
#include "controls/KillerCamera.h"

#include "character/CharacterMotor.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/math/Quat.h"

namespace controls {

using engine::Quat;
using engine::Vec3;

void KillerCamera::SetTarget(engine::Transform* watched) {
  target = watched ? &watched->gameObject() : nullptr;
  StopAllRoutines();
  StartRoutine(PullBack());
}

void KillerCamera::Disable() {
  StopAllRoutines();
  target = nullptr;
  lookingFX = false;
  BaseCamera::Disable();
}

engine::Routine KillerCamera::PullBack() {
  engine::Camera* camera = cam();
  if (!camera) co_return;
  lookingFX = true;
  engine::Transform& view = camera->transform();
  const Vec3 start = view.position();
  const Vec3 end = start - view.forward() * PULL_BACK + Vec3::Up() * PULL_UP;
  const Quat startRotation = view.rotation();
  const Quat endRotation = Quat::LookRotation(start - end);
  for (double elapsed = 0; elapsed < PULL_SECONDS; elapsed += world().time().deltaTime) {
    const float t = static_cast<float>(elapsed / PULL_SECONDS);
    view.SetPositionAndRotation(Vec3::Lerp(start, end, t), Quat::Slerp(startRotation, endRotation, t));
    co_await engine::NextFrame();
  }
  // The loop exits with its last t below 1, so the exact end pose is set here.
  view.SetPositionAndRotation(end, endRotation);
  co_await engine::Seconds(PULL_SECONDS);
  const character::CharacterMotor* player = OurPlayer();
  if (!player || target.Get() != &player->gameObject()) lookingFX = false;
}

void KillerCamera::LateUpdate() {
  engine::Camera* camera = cam();
  const engine::GameObject* watched = target.Get();
  if (lookingFX || !watched || !camera) return;
  const Vec3 at = watched->transform().position();
  // The offset uses world axes, so the view does not swing when the target turns; the eye sits
  // 0.45 above the point looked at.
  const Vec3 eye = at - Vec3::Right() * 3 + Vec3::Up() * 1.92f;
  camera->transform().SetPositionAndRotation(eye, Quat::LookRotation(at + Vec3::Up() * 1.47f - eye));
}

}  // namespace controls
