/*
 * Fires bursts of line tests from the weapon's own transform and swaps two flame effects to match.
 * PushBullet lights the jet on the first burst and damages what a line reaches. StopShooting, like
 * Start, puts the pilot flame back.
 */
#include "weapons/FlameThrowerGun.h"

#include <optional>

#include "core/IDamageReciver.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/Collider.h"

namespace weapons {

namespace {

void ShowFlame(engine::GameObject* effect, bool show) {
  if (effect) effect->SetActive(show);
}

}  // namespace

void FlameThrowerGun::Start() {
  BaseWeaponScript::Start();
  ShowFlame(fireFlameAttack, false);
  ShowFlame(fireFlameIdle, true);
}

void FlameThrowerGun::PushBullet() {
  // Later bursts find the jet already active and leave both effects alone.
  if (fireFlameAttack && !fireFlameAttack->activeSelf()) {
    ShowFlame(fireFlameIdle, false);
    ShowFlame(fireFlameAttack, true);
  }
  const engine::Transform& nozzle = transform();
  const engine::Vec3 forward = nozzle.forward();
  const engine::Vec3 start = nozzle.position() + forward * NOZZLE_OFFSET;
  const engine::Vec3 end = nozzle.position() + forward * attackDist;
  const engine::Vec3 right = nozzle.right() * SIDE_OFFSET;
  const engine::Vec3 up = nozzle.up() * SIDE_OFFSET;
  // With attackDist 5 the straight line runs from 0.25 to 5 units ahead, and the other three ends
  // lie 0.4 off it, about 5 degrees to the side or up.
  for (const engine::Vec3& to : {end, end + right, end - right, end + up}) {
    const std::optional<engine::RaycastHit> hit = FirstHitPastHolder(start, to, engine::LayerMask::All());
    if (!hit) continue;
    auto* receiver = hit->collider->gameObject().GetComponent<core::IDamageReciver>();
    if (receiver && HolderIsLocal()) receiver->Damage(damage(), parentViewID());
    // The first line to hit anything ends the burst, even on a collider without a receiver, so a
    // burst damages at most one receiver.
    return;
  }
}

void FlameThrowerGun::StopShooting() {
  BaseWeaponScript::StopShooting();
  ShowFlame(fireFlameAttack, false);
  ShowFlame(fireFlameIdle, true);
}

}  // namespace weapons
