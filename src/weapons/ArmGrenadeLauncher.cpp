/*
 * Splits a throw in two. PushBullet runs on the holder's client, takes the pose of pivot 0 and
 * passes it to the holder with a strength; ThrowFromRPC receives a pose and a strength and
 * launches a pooled grenade with them. The strength comes from the last StartShooting, so that
 * call has to come before PushBullet.
 */
#include "weapons/ArmGrenadeLauncher.h"

#include "core/IIShootableThrowable.h"
#include "core/IShootable.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/audio/AudioSource.h"
#include "weapons/BaseGrenade.h"
#include "weapons/WeaponsPoolManager.h"

namespace weapons {

void ArmGrenadeLauncher::OnEnable() {
  BaseWeaponScript::OnEnable();
  ShowPlaceholder();
}

void ArmGrenadeLauncher::StartShooting(float strength) {
  BaseWeaponScript::StartShooting(strength);
  holdStrength = strength;
}

void ArmGrenadeLauncher::PushBullet() {
  if (!HolderIsLocal()) return;
  if (ammo() <= 0) {
    if (shootSound) {
      shootSound->Stop();
      if (!shootSound->isPlaying() && dryFireClip) shootSound->PlayOneShot(dryFireClip);
    }
  } else {
    isShooting = true;
    const engine::Transform* pivot = Pivot(0);
    core::IIShootableThrowable* thrower = ThrowSender();
    if (pivot && thrower) {
      // A hold of 0.5 throws at 0.5 * 8 + 5 = 9, and a hold of 0 still throws at 5.
      thrower->ThrowBulletForRPC(pivot->position(), pivot->eulerAngles(),
                                 holdStrength * STRENGTH_PER_HOLD + BASE_STRENGTH);
    }
    SetAmmo(ammo() - 1);
    UpdateAmmoUI();
  }
  // Refreshed after the round is taken, so throwing the last grenade hides the placeholder.
  ShowPlaceholder();
  // This also runs after a dry click, so an empty launcher ends the press too.
  if (core::IShootable* holder = ShotSender()) holder->StopShooting();
}

void ArmGrenadeLauncher::ThrowFromRPC(const engine::Vec3& pos, const engine::Vec3& rotation, float strength) {
  if (shootSound && !shootSound->isPlaying()) shootSound->Play();
  // The record sets the bullet type, so it is read before the pool is asked.
  gunInfo();
  WeaponsPoolManager* pool = WeaponsPoolManager::instance(world());
  auto* grenade = pool ? pool->CreateBullet<BaseGrenade>(bulletType, pos, engine::Quat::Euler(rotation),
                                                         parentNetView, HolderIsLocal())
                       : nullptr;
  // Throw takes its direction from the grenade's forward, so the pool must have placed and turned
  // it first.
  if (grenade) grenade->Throw(strength, THROW_TORQUE);
}

bool ArmGrenadeLauncher::OnFindAmmo() {
  const bool taken = BaseWeaponScript::OnFindAmmo();
  ShowPlaceholder();
  return taken;
}

void ArmGrenadeLauncher::ShowPlaceholder() {
  if (grenadeBulletPlaceholder) grenadeBulletPlaceholder->SetActive(ammo() > 0);
}

}  // namespace weapons
