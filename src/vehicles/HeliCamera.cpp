/*
 * Parents the main camera to a given mount and releases it again.
 */
#include "vehicles/HeliCamera.h"

#include "engine/Camera.h"
#include "engine/Transform.h"
#include "engine/math/Quat.h"

namespace vehicles {

void HeliCamera::Awake() {
  SetEnabled(false);
}

void HeliCamera::Disable() {
  SetEnabled(false);
  engine::Camera* camera = engine::Camera::Main(world());
  // A camera that has since been moved to another parent is left there.
  if (camera && Target && camera->transform().parent() == Target) camera->transform().SetParent(nullptr);
  Target = nullptr;
}

void HeliCamera::SeTarget(engine::Transform* target) {
  Target = target;
  engine::Camera* camera = engine::Camera::Main(world());
  if (!camera || !target) return;
  // Parent first: the zero position and identity rotation below are relative to the mount.
  camera->transform().SetParent(target, false);
  camera->transform().SetLocalPosition(engine::Vec3::Zero());
  camera->transform().SetLocalRotation(engine::Quat::Identity());
}

}  // namespace vehicles
