/*
 * Sorts what enters the trigger by tag: a living local character takes FALL_DAMAGE, and other
 * objects go to one of their removable components.
 */
#include "match/FloorTrigger.h"

#include "character/CharacterMotor.h"
#include "engine/GameObject.h"
#include "engine/physics/Collider.h"
#include "match/IFloorRemovable.h"

namespace match {

void FloorTrigger::OnTriggerEnter(engine::Collider& other) {
  const engine::GameObject& fallen = other.gameObject();
  if (fallen.CompareTag(PLAYER_TAG)) {
    auto* character = fallen.GetComponent<character::CharacterMotor>();
    if (character && character->IsMine() && character->IsAlive()) character->ApplyDamage(FALL_DAMAGE, 0);
    return;
  }
  // Of several removables owned locally the lowest kind wins, and on a tie the first found, so one
  // removal runs.
  IFloorRemovable* first = nullptr;
  for (IFloorRemovable* removable : fallen.GetComponents<IFloorRemovable>()) {
    if (!removable->IsOwnedLocally()) continue;
    if (!first || removable->floorRemovableKind() < first->floorRemovableKind()) first = removable;
  }
  if (first) first->RemoveFallenObject();
}

}  // namespace match
