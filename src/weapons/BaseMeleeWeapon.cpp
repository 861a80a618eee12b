/*
 * Deals blows found in two ways: ApplyDamege casts a line from pivot 0, and ContactBlow takes a
 * collider handed to it. Both need a receiver on the struck object itself. They differ on body
 * parts, which the line may hit and a contact leaves out.
 */
#include "weapons/BaseMeleeWeapon.h"

#include <optional>

#include "core/IDamageReciver.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "weapons/IWeaponHolder.h"
#include "weapons/WeaponsPoolManager.h"

namespace weapons {

namespace {

constexpr const char* BODY_PART_TAG = "BodyPart";

}  // namespace

void BaseMeleeWeapon::ApplyDamege() {
  if (shootSound) shootSound->Play();
  const engine::Transform* pivot = Pivot(0);
  if (!pivot) return;
  const engine::Vec3 from = pivot->position();
  const std::optional<engine::Vec3> aim = LocalAimPoint(from);
  // Without a usable aim point the blow follows the pivot.
  const engine::Vec3 direction = aim ? (*aim - from).Normalized() : pivot->forward();
  // The aim point gives only the direction: a target aimed at from 10 units away is still out of
  // reach.
  const std::optional<engine::RaycastHit> hit = FirstHitPastHolder(from, from + direction * REACH, hitLayers);
  if (!hit) return;
  engine::GameObject& target = hit->collider->gameObject();
  auto* receiver = target.GetComponent<core::IDamageReciver>();
  if (!receiver) return;
  if (target.tag() == BODY_PART_TAG) {
    if (WeaponsPoolManager* pool = WeaponsPoolManager::instance(world()))
      pool->ShowBloodParticles(hit->point, hit->normal);
  }
  receiver->Damage(damagePerHit, parentViewID());
}

void BaseMeleeWeapon::ContactBlow(engine::Collider& other) {
  // Trigger contacts can arise on each client that simulates the weapon, so without this check one
  // touch could be dealt several times.
  if (!HolderIsLocal()) return;
  engine::GameObject& target = other.gameObject();
  auto* receiver = target.GetComponent<core::IDamageReciver>();
  if (!receiver || target.tag() == BODY_PART_TAG) return;
  if (player && target.GetComponentInParent<IWeaponHolder>() == player) return;
  receiver->Damage(damagePerHit, parentViewID());
}

}  // namespace weapons
