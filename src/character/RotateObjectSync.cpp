/*
 * Turns the object by speed times the frame's length: 30 over 0.02 s is 0.6 degrees.
 */
#include "character/RotateObjectSync.h"

#include "engine/Transform.h"
#include "engine/World.h"

namespace character {

void RotateObjectSync::Update() {
  transform().RotateAround(transform().position(), engine::Vec3::Up(), speed * world().time().deltaTime);
}

}  // namespace character
