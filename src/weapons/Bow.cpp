/*
 * Toggles the arrow model, doing nothing when none is set.
 */
#include "weapons/Bow.h"

#include "engine/GameObject.h"

namespace weapons {

void Bow::ShowArrow() {
  if (arrow) arrow->SetActive(true);
}

void Bow::HideArrow() {
  if (arrow) arrow->SetActive(false);
}

}  // namespace weapons
