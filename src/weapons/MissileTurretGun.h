#pragma once

#include "data/GunInfo.h"
#include "weapons/SyncShootGun.h"

namespace weapons {

// A launcher mounted on a vehicle. Each "PushBulletEvent" on the holder's client fires by shootType:
// one pivot, the next pivot in turn, or every pivot at once, a round off for each; a shot aims at the
// first-person aim point when useCamRaycastedBulletPoint is set.
class MissileTurretGun : public SyncShootGun {
 public:
  // Used instead of the catalogue's record.
  data::GunInfo gunInfoOverrided;
  bool useCamRaycastedBulletPoint = false;

  void Awake() override;
  void PushBulletEvent() override;
  // The shot of pivot i: its pose (or the look from it to the aim point) sent through the holder.
  virtual void CreateSyncBullet(int pivotIndex);
};

}  // namespace weapons
