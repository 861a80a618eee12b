/*
 * Fires a mounted launcher by shootType. PushBulletEvent acts only for a local holder, spends the
 * rounds and picks the pivots; CreateSyncBullet turns each pivot into a pose sent through the
 * holder.
 */
#include "weapons/MissileTurretGun.h"

#include <optional>

#include "core/IShootable.h"
#include "engine/Transform.h"

namespace weapons {

void MissileTurretGun::Awake() {
  SyncShootGun::Awake();
  UseGunInfo(gunInfoOverrided);
}

void MissileTurretGun::PushBulletEvent() {
  if (!HolderIsLocal()) return;
  const int pivots = static_cast<int>(bulletPivots.size());
  switch (shootType) {
    case ShootType::SingleOne:
      SetAmmo(ammo() - 1);
      CreateSyncBullet(0);
      break;
    case ShootType::ByQueue:
      SetAmmo(ammo() - 1);
      // The running shot count picks the pivot: with 3 pivots, counts 0, 1, 2, 3 give pivots 0, 1,
      // 2, 0. The test for pivots keeps the remainder from dividing by zero.
      if (pivots > 0) CreateSyncBullet(shootedBulletsCount % pivots);
      break;
    case ShootType::AllAtOne:
      for (int i = 0; i < pivots; ++i) {
        SetAmmo(ammo() - 1);
        CreateSyncBullet(i);
      }
      break;
  }
  UpdateAmmoUI();
}

void MissileTurretGun::CreateSyncBullet(int pivotIndex) {
  const engine::Transform* pivot = Pivot(pivotIndex);
  core::IShootable* sender = ShotSender();
  if (!pivot || !sender) return;
  engine::Vec3 angles = pivot->eulerAngles();
  if (useCamRaycastedBulletPoint) {
    if (const std::optional<engine::Vec3> aim = LocalAimPoint(pivot->position())) {
      angles = engine::Quat::LookRotation(*aim - pivot->position()).EulerAngles();
    }
  }
  sender->PushBulletForRPC(pivot->position(), angles, 0);
  ++shootedBulletsCount;
}

}  // namespace weapons
