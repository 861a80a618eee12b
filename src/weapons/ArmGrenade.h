#pragma once

#include "engine/Routine.h"
#include "weapons/BaseGrenade.h"

namespace weapons {

// A hand grenade. Thrown, it beeps eight times (at 0, 0.2, 0.4, 0.55, 0.7, 0.82, 0.94 and 1.04 s)
// and, unless explodeOnContact is set, explodes when its fuse of lifeTime seconds ends: the hit
// effect of `type` pointing up, the blast, recycle.
class ArmGrenade : public BaseGrenade {
 public:
  void Throw(float strength, float torque) override;
  void Explode() override;

 protected:
  engine::Routine Beep();
  void StopBeeping();
  // The hit effect of a kind at the grenade's position, pointing up.
  void ShowBlast(core::BulletType kind);

 private:
  engine::RoutineId beepRoutine_;
};

}  // namespace weapons
