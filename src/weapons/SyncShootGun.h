#pragma once

#include "weapons/BaseWeaponScript.h"

namespace weapons {

// A weapon whose shots only its holder's client decides: its own animation's "Shoot" state raises
// "PushBulletEvent", and the holder's client sends the muzzle pose through the holder (or the
// vehicle of a mounted gun) as "PushBulletRPC"; every client then spawns the projectile from that
// pose (ShootFromRPC). Its holder's shot events fire nothing.
class SyncShootGun : public BaseWeaponScript {
 public:
  void Awake() override;
  void PushBullet() override {}

  // Holder's client: pivot 0, or for ByQueue the next pivot in turn; one round off and the pose sent.
  virtual void PushBulletEvent();
};

}  // namespace weapons
