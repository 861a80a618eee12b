/*
 * Re-aims the string segment in LateUpdate, keeping its rotation without a lookPoint.
 */
#include "weapons/BowLine.h"

#include "engine/Transform.h"

namespace weapons {

void BowLine::LateUpdate() {
  if (lookPoint) transform().LookAt(lookPoint->position());
}

}  // namespace weapons
