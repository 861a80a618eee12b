/*
 * Drives the character's animator from its movement and its weapon. Update polls the run direction
 * and passes on changes, while the other methods answer calls, weapon switches and, through
 * AnimationsEventsHandler, clip events. They share the attack flag: Shoot raises it, and the ends
 * of shooting, a pause, death and respawn lower it.
 */
#include "character/CharacterAnimation.h"

#include "character/CharacterMotor.h"
#include "data/StorageController.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "weapons/BaseWeaponScript.h"
#include "weapons/PlayerWeaponManager.h"

namespace character {

void CharacterAnimation::Awake() {
  if (!characterMotor) characterMotor = GetComponent<CharacterMotor>();
  if (!animator) animator = GetComponentInChildren<engine::Animator>(true);
  if (auto* manager = GetComponent<weapons::PlayerWeaponManager>())
    weaponSwitched_ = manager->WeaponSwitched.Subscribe([this] { OnWeaponSwitched(); });
}

void CharacterAnimation::Update() {
  if (!characterMotor) return;
  bufSpeedK2 = bufSpeedK1;
  bufSpeedK1 = characterMotor->GetRunDir();
  // Unchanged direction ends the frame here, so the footsteps are not restarted on every frame of
  // a run.
  if (bufSpeedK1 == bufSpeedK2) return;
  // Running loops the footsteps; stopping lets the step being heard finish.
  if (engine::AudioSource* steps = characterMotor->footstepsAudio) {
    // 0.5 is the value taken as standing; anything below or above it counts as running.
    const bool running = bufSpeedK1 != 0.5f;
    steps->SetLoop(running);
    if (running) steps->Play();
  }
  if (AnimatorActive()) animator->SetFloat(SPEED_PARAMETER, bufSpeedK1);
}

bool CharacterAnimation::IsInAttackMode() const {
  return AnimatorActive() && animator->GetBool(ATTACK_PARAMETER);
}

void CharacterAnimation::SetSpeedK(float speed) {
  if (AnimatorActive()) animator->SetFloat(SPEED_PARAMETER, speed);
}

void CharacterAnimation::SetGunIndex(float index) {
  if (AnimatorActive()) animator->SetFloat(WEAPON_INDEX_PARAMETER, index);
}

void CharacterAnimation::OnWeaponSwitched() {
  if (const auto* manager = GetComponent<weapons::PlayerWeaponManager>())
    SetGunIndex(manager->WeaponIndexForAnimator());
}

void CharacterAnimation::Shoot() {
  if (!AnimatorActive()) return;
  const auto* manager = GetComponent<weapons::PlayerWeaponManager>();
  // With no weapon in hand the plain attack clip is played.
  const weapons::BaseWeaponScript* weapon = manager ? manager->CurrentWeapon : nullptr;
  const bool melee = weapon && weapon->weaponClass == weapons::WeaponClass::Melee;
  animator->Play(melee ? "TopMovement.MeleeAttack" : "TopMovement.Attack");
  animator->SetBool(ATTACK_PARAMETER, true);
}

void CharacterAnimation::UnShoot() {
  const auto* manager = GetComponent<weapons::PlayerWeaponManager>();
  const weapons::BaseWeaponScript* weapon = manager ? manager->CurrentWeapon : nullptr;
  if (!weapon || !AnimatorActive()) return;
  // While reloading, only the flag is lowered and no clip is forced over the upper body. Otherwise
  // a single-shot weapon keeps its flag until ShootCycleEnded, and a looping one goes to idle at
  // once unless it has a shoot cycle to finish.
  if (!weapon->isReloading) {
    if (!weapon->isLoopShooting) return;
    if (!weapon->hasShootCycle) animator->Play("TopMovement.Idle");
  }
  animator->SetBool(ATTACK_PARAMETER, false);
}

void CharacterAnimation::ShootCycleEnded() {
  // A character still shooting keeps its attack state into the next cycle.
  if (!AnimatorActive() || (characterMotor && characterMotor->isNowShooting)) return;
  const data::StorageController* profile = data::StorageController::instance(world());
  const auto* manager = GetComponent<weapons::PlayerWeaponManager>();
  const weapons::BaseWeaponScript* weapon = manager ? manager->CurrentWeapon : nullptr;
  // Idle is forced with autoshoot on, or for a weapon that has a shoot cycle but does not loop; in
  // other cases lowering the flag is all that happens.
  if ((profile && profile->AutoshootEnabled()) ||
      (weapon && weapon->hasShootCycle && !weapon->isLoopShooting))
    animator->Play("TopMovement.Idle");
  animator->SetBool(ATTACK_PARAMETER, false);
}

void CharacterAnimation::EnterPauseMode() {
  if (!AnimatorActive()) return;
  animator->Play("TopMovement.Idle");
  animator->SetBool(ATTACK_PARAMETER, false);
}

void CharacterAnimation::StopUpperBody() {
  if (AnimatorActive()) animator->Play("TopMovement.Idle");
}

void CharacterAnimation::OnDie() {
  if (!AnimatorActive()) return;
  animator->SetBool(ATTACK_PARAMETER, false);
  animator->Play("Death.Death");
  engine::Transform& model = animator->transform();
  const engine::Vec3 local = model.localPosition();
  // Drops the model to height 0 under its parent, keeping x and z: (0.1, 0.3, 0) becomes (0.1, 0,
  // 0).
  model.SetLocalPosition(engine::Vec3(local.x, 0, local.z));
  animator->SetBool(DEATH_PARAMETER, true);
}

void CharacterAnimation::OnRespawn() {
  if (!AnimatorActive()) return;
  animator->SetBool(DEATH_PARAMETER, false);
  animator->SetBool(ATTACK_PARAMETER, false);
  animator->Play("Death.Alive");
}

void CharacterAnimation::ThrowGrenade() {
  if (AnimatorActive()) animator->Play("GrenadeThrow");
  // Shown even without a working animator; AnimationsEventsHandler hides it on the throw's clip
  // events.
  if (grenade) grenade->SetActive(true);
}

void CharacterAnimation::SetSpineEulers(float angle) {
  if (!topBody) return;
  // Only the x angle is replaced, so the bone keeps its y and z rotation.
  engine::Vec3 euler = topBody->localEulerAngles();
  euler.x = angle;
  topBody->SetLocalEulerAngles(euler);
}

// The gate before each animator call here: the animator must exist, be active and enabled, and
// have a controller.
bool CharacterAnimation::AnimatorActive() const {
  return animator && animator->isActiveAndEnabled() && animator->controller();
}

}  // namespace character
