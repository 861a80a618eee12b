/*
 * Forwards animation clip events to the character and its weapon. Awake registers one handler per
 * event name, and each handler finds its target when the event fires, so a weapon switch needs no
 * new registration. A missing character, manager or weapon makes that part of the event do
 * nothing.
 */
#include "character/AnimationsEventsHandler.h"

#include "character/CharacterAnimation.h"
#include "character/CharacterMotor.h"
#include "engine/GameObject.h"
#include "weapons/BaseWeaponScript.h"
#include "weapons/Bow.h"
#include "weapons/PlayerWeaponManager.h"

namespace character {

void AnimationsEventsHandler::Awake() {
  if (!characterMotor) characterMotor = GetComponentInParent<CharacterMotor>();
  // Events are matched by these strings, so the odd spellings below must stay the same as in the
  // clips.
  ExposeMethod("ShootEvent", [this] {
    if (characterMotor) characterMotor->PushBullet();
  });
  ExposeMethod("MeleeAttackEvent", [this] {
    if (auto* manager =
            characterMotor ? characterMotor->GetComponent<weapons::PlayerWeaponManager>() : nullptr)
      manager->ApplyMeleeAttack();
  });
  ExposeMethod("TwrowGrenadeEvent", [this] {
    HideGrenade();
    if (characterMotor) characterMotor->ThrowGrenadeAnimEvent();
  });
  ExposeMethod("TwrowGrenadeEventEnd", [this] {
    // Hides the model again, which covers a throw whose release event did not fire.
    HideGrenade();
    if (characterMotor) characterMotor->ThrowGrenadeAnimEventEnd();
  });
  ExposeMethod("ShowArrow", [this] {
    // The cast gives null both for an empty hand and for a weapon that is not a bow.
    if (auto* bow = dynamic_cast<weapons::Bow*>(Weapon())) bow->ShowArrow();
  });
  ExposeMethod("HideArrow", [this] {
    if (auto* bow = dynamic_cast<weapons::Bow*>(Weapon())) bow->HideArrow();
  });
  ExposeMethod("ShootCycleEnded", [this] {
    // The animation goes first, so it reads the weapon's shooting state before the weapon's own
    // handler runs.
    if (characterMotor && characterMotor->characterAnimation)
      characterMotor->characterAnimation->ShootCycleEnded();
    if (weapons::BaseWeaponScript* weapon = Weapon()) weapon->OnShootCycleEnded();
  });
  ExposeMethod("PlayReloadSound", [this] {
    if (weapons::BaseWeaponScript* weapon = Weapon()) weapon->PlayReloadSound();
  });
  ExposeMethod("OnReloadFinished", [this] {
    if (weapons::BaseWeaponScript* weapon = Weapon()) weapon->OnReloadFinished();
  });
}

weapons::BaseWeaponScript* AnimationsEventsHandler::Weapon() const {
  const auto* manager =
      characterMotor ? characterMotor->GetComponent<weapons::PlayerWeaponManager>() : nullptr;
  return manager ? manager->CurrentWeapon : nullptr;
}

void AnimationsEventsHandler::HideGrenade() {
  // Falls back to the model that CharacterAnimation::ThrowGrenade shows.
  engine::GameObject* model = grenade;
  if (!model && characterMotor && characterMotor->characterAnimation) {
    model = characterMotor->characterAnimation->grenade;
  }
  if (model) model->SetActive(false);
}

}  // namespace character
