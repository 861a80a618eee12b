#pragma once

#include "weapons/GunBullet.h"

namespace weapons {

// A gun bullet without a hit test: it flies, deals no damage, and ends on its first trigger contact
// or when its life ends.
class Arrow : public GunBullet {
 public:
  void RaycastForTarget() override {}
};

}  // namespace weapons
