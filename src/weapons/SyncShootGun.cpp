/*
 * Turns the "PushBulletEvent" animation event into a shot that is sent out, not spawned here.
 * Awake exposes the handler by name; the handler picks a pivot, takes a round and sends the pose.
 */
#include "weapons/SyncShootGun.h"

#include "core/IShootable.h"
#include "engine/Transform.h"

namespace weapons {

void SyncShootGun::Awake() {
  BaseWeaponScript::Awake();
  ExposeMethod("PushBulletEvent", [this] { PushBulletEvent(); });
}

void SyncShootGun::PushBulletEvent() {
  if (!HolderIsLocal()) return;
  const int pivots = static_cast<int>(bulletPivots.size());
  // ByQueue cycles by remainder: with 3 pivots and 4 shots fired, 4 % 3 picks pivot 1. The pivots
  // > 0 test prevents a division by zero.
  const engine::Transform* pivot =
      Pivot(shootType == ShootType::ByQueue && pivots > 0 ? shootedBulletsCount % pivots : 0);
  core::IShootable* sender = ShotSender();
  // Leaving here keeps both the round and the turn in the queue.
  if (!pivot || !sender) return;
  SetAmmo(ammo() - 1);
  sender->PushBulletForRPC(pivot->position(), pivot->eulerAngles(), 0);
  ++shootedBulletsCount;
  UpdateAmmoUI();
}

}  // namespace weapons
