#pragma once

#include "core/Event.h"
#include "engine/Component.h"

namespace engine {
class Animator;
class GameObject;
class Transform;
}  // namespace engine

namespace character {

class CharacterMotor;

// Drives the character model's state machine from the character's state, on every client: the run
// key from the movement input (the owner's, or the streamed one on remote copies), and the poses the
// character asks for. Names of the "Rooster" controller: float "Speed_f" (1 forward or right, 0
// backward or left, 0.5 standing), bools "IsAttack" and "Death_b", float "WeaponIndex"; states
// "TopMovement.Attack", "TopMovement.Idle", "TopMovement.Reload", "Death.Death", "Death.Alive",
// "GrenadeThrow". "WeaponIndex" follows the weapon manager's switches (the weapon's animIndex).
class CharacterAnimation : public engine::Component {
 public:
  static constexpr const char* SPEED_PARAMETER = "Speed_f";
  static constexpr const char* ATTACK_PARAMETER = "IsAttack";
  static constexpr const char* DEATH_PARAMETER = "Death_b";
  static constexpr const char* WEAPON_INDEX_PARAMETER = "WeaponIndex";

  CharacterMotor* characterMotor = nullptr;
  engine::Animator* animator = nullptr;
  // Spine bone whose local X angle is the aim pitch.
  engine::Transform* topBody = nullptr;
  // Current and previous run key.
  float bufSpeedK1 = 0.5f;
  float bufSpeedK2 = 0.5f;
  // Hand grenade model shown during a throw.
  engine::GameObject* grenade = nullptr;

  void Awake() override;
  void Update() override;

  // "IsAttack".
  bool IsInAttackMode() const;
  // "Speed_f" set directly (menu previews stand or run without a movement input).
  void SetSpeedK(float speed);
  // "WeaponIndex".
  void SetGunIndex(float index);
  // The weapon manager switched: "WeaponIndex" becomes the new weapon's animIndex.
  void OnWeaponSwitched();

  // Into the attack pose: "TopMovement.Attack" with "IsAttack".
  void Shoot();
  // Fire released: a reloading weapon only leaves the attack pose; a weapon firing in a loop goes
  // back to idle (unless its clip has a shot cycle that ends by itself); others finish their clip.
  void UnShoot();
  // The attack clip's cycle ended: while the character still shoots the pose stays; otherwise it
  // leaves the attack pose, back to idle at once with autoshoot on (the profile's setting, which the
  // game input keeps) and, with it off, for a single-cycle weapon's clip.
  void ShootCycleEnded();
  // Upper body back to idle, out of the attack pose.
  void EnterPauseMode();
  // Into the death pose.
  void OnDie();
  // The upper body leaves its action (shot, reload, throw) for its idle state.
  void StopUpperBody();
  // Out of the death pose.
  void OnRespawn();
  void ThrowGrenade();
  void SetSpineEulers(float angle);

 private:
  bool AnimatorActive() const;

  core::Subscription weaponSwitched_;
};

}  // namespace character
