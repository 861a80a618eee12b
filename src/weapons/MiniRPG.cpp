/*
 * Fires a launcher in two halves: PushBullet spends a round and sends the shot through the holder,
 * and ShootFromRPC handles the sound and the visible rocket when a shot arrives.
 */
#include "weapons/MiniRPG.h"

#include <optional>

#include "core/IShootable.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/audio/AudioSource.h"

namespace weapons {

void MiniRPG::PushBullet() {
  // Tested before the locality check, so an empty launcher starts its reload on whichever client
  // runs this.
  if (ammo() == 0) {
    Reload();
    if (shootSound) shootSound->Stop();
    return;
  }
  const engine::Transform* pivot = Pivot(0);
  core::IShootable* sender = ShotSender();
  if (!HolderIsLocal() || !pivot || !sender) return;
  isShooting = true;
  SetAmmo(ammo() - 1);
  const std::optional<engine::Vec3> aim = LocalAimPoint(pivot->position());
  // Without an aim point the rocket leaves along the pivot's own forward direction.
  const engine::Vec3 direction = aim ? *aim - pivot->position() : pivot->forward();
  sender->PushBulletForRPC(pivot->position(), engine::Quat::LookRotation(direction).EulerAngles(), 0);
  UpdateAmmoUI();
}

void MiniRPG::ShootFromRPC(const engine::Vec3& pos, const engine::Vec3& rotation, float timeSince) {
  BaseWeaponScript::ShootFromRPC(pos, rotation, timeSince);
  if (isLoopSound) {
    shootStartTime = static_cast<float>(world().time().time);
  } else if (shootSound && shootSound->clip) {
    shootSound->PlayOneShot(shootSound->clip);
  }
  if (missileInBarrel) missileInBarrel->SetActive(ammo() > 0);
}

}  // namespace weapons
