/*
 * Gives the camera modes shared lookups of the main camera and the local character, plus a ray
 * cast that ignores that character. Nothing is stored between calls: each one asks the world
 * again.
 */
#include "controls/BaseCamera.h"

#include "character/BodyPartDmgReceiver.h"
#include "character/CharacterMotor.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "match/GameController.h"

namespace controls {

engine::Camera* BaseCamera::cam() const {
  return engine::Camera::Main(world());
}

character::CharacterMotor* BaseCamera::OurPlayer() const {
  const match::GameController* controller = match::GameController::instance(world());
  return controller ? controller->OurPlayer.Get() : nullptr;
}

std::optional<engine::RaycastHit> BaseCamera::CastPastOurPlayer(const engine::Vec3& origin,
                                                                const engine::Vec3& direction,
                                                                float distance) const {
  const character::CharacterMotor* player = OurPlayer();
  const engine::Transform* own = player ? &player->transform() : nullptr;
  // Triggers are requested because a body part may be one; the second test below drops the others.
  // The first hit that passes is returned, so this relies on RaycastAll listing hits from near to
  // far.
  for (const engine::RaycastHit& hit : world().Get<engine::Physics>().RaycastAll(
           origin, direction, distance, engine::LayerMask::All(), engine::QueryTriggers::Collide)) {
    engine::GameObject& object = hit.collider->gameObject();
    // Without a local character, no hit counts as its own.
    if (own && object.transform().IsChildOf(*own)) continue;
    if (hit.collider->isTrigger() && !object.GetComponent<character::BodyPartDmgReceiver>()) continue;
    return hit;
  }
  return std::nullopt;
}

}  // namespace controls
