#pragma once

#include "weapons/BaseBulletScript.h"

namespace engine {
class Collider;
}

namespace weapons {

// A flying missile. It explodes on the first solid collider it meets that is not its shooter's,
// damaging every receiver within damageRadius (the shooter's excepted) on the client that owns the
// shooter's NetView (on every client when it has none), all by the same amount.
//
// Its contacts are found by a line along each frame's motion, which misses nothing at any speed and
// needs no physics body that would be rebuilt at every shot. A trigger collider on its template
// reports to the same contact rule.
class Missile : public BaseBulletScript {
 public:
  float damageRadius = 5;

  virtual void DamageInRadius();

  void UpdatePosition() override;
  void OnTriggerEnter(engine::Collider& other) override;

 protected:
  // DamageInRadius, the hit effect of `type` pointing up, recycle.
  void Explode();
};

}  // namespace weapons
