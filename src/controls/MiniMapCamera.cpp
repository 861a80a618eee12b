/*
 * Moves its object above the followed one in LateUpdate. The fallback player is looked up each
 * frame and not stored in target, so a replaced player is followed at once.
 */
#include "controls/MiniMapCamera.h"

#include "character/CharacterMotor.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/math/Quat.h"
#include "match/GameController.h"

namespace controls {

using engine::Quat;
using engine::Vec3;

void MiniMapCamera::LateUpdate() {
  const engine::GameObject* followed = target.Get();
  if (!followed) {
    const match::GameController* controller = match::GameController::instance(world());
    const character::CharacterMotor* player = controller ? controller->OurPlayer.Get() : nullptr;
    followed = player ? &player->gameObject() : nullptr;
  }
  if (!followed) return;
  const Vec3 at = followed->transform().position();
  // Looking straight down leaves the roll open, so +z is given as the up direction.
  transform().SetPositionAndRotation(at + Vec3(0, height, 0),
                                     Quat::LookRotation(Vec3::Down(), Vec3::Forward()));
}

}  // namespace controls
