#include "match/FloorTrigger.h"

#include "engine/GameObject.h"
#include "engine/physics/Collider.h"
#include "match/IFloorRemovable.h"

namespace match {

void FloorTrigger::OnTriggerEnter(engine::Collider& other) {
  const engine::GameObject& fallen = other.gameObject();
  if (fallen.CompareTag(PLAYER_TAG)) return;
  IFloorRemovable* first = nullptr;
  for (IFloorRemovable* removable : fallen.GetComponents<IFloorRemovable>()) {
    if (!removable->IsOwnedLocally()) continue;
    if (!first || removable->floorRemovableKind() < first->floorRemovableKind()) first = removable;
  }
  if (first) first->RemoveFallenObject();
}

}  // namespace match
