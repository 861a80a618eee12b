#pragma once

#include <cstdint>

#include "companions/StreamedPose.h"
#include "core/Event.h"
#include "core/IDestroyable.h"
#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class Animator;
class AudioSource;
class CharacterController;
}  // namespace engine

namespace character {
class CharacterMotor;
}

namespace service {
class NetViewComponent;
}

namespace companions {

// A bought companion that a player calls into the match (CharacterMotor::CallBodyguard): a networked
// character owned by the caller's client, whose spawn data names the caller. On the owner it keeps
// within minDistToOwner of the caller, walking at speed, and turns on whoever hurts the caller within
// ENEMY_RANGE, hitting it in melee while it stands within attackDist, until the bodyguard dies; the
// others show it where the owner streams it. Shot, it takes damage like the bots: "DamageRPC" to
// everyone, applied by the owner, who tells the new hit points. Dead, it plays "Die" and the owner
// removes it DESTROY_DELAY later.
//
// Its blows reach the enemy's damage receiver with the bodyguard's own view id as attacker, which the
// enemy's owner accepts from the bodyguard's owner and which credits no player.
//
// Remote calls on its view (arguments in order), all to All:
//   "DamageRPC"(float dmg, int fromWhom)   the client that hit it; the owner applies it
//   "UpdateHP"(float newHP)                owner
//   "SyncAnimRun"(), "SyncAnimIdle"()      owner
//   "StartAttackR"(int attackIndex), "StopAttackR"()   owner
// State stream: the StreamedPose. Animator: states "Idle", "Run", "Die"; bool "Attack"; the attack
// clip raises "DamageTarget".
class Bodyguard : public engine::Component, public core::IDestroyable {
 public:
  // An attacker farther from the owner than this is left alone.
  static constexpr float ENEMY_RANGE = 15;
  static constexpr float IDLE_FADE = 0.3f;
  // Seconds of standing near the owner before it settles into "Idle".
  static constexpr float SETTLE_TIME = 1;
  static constexpr float DESTROY_DELAY = 3;
  static constexpr float FALL_SPEED = 1;

  // The attacker it fights.
  engine::Ref<service::NetViewComponent> myEnemy;
  // Whom it guards; known on the owner's client only.
  engine::Ref<character::CharacterMotor> myOwner;
  float hp = 100;
  engine::Animator* animator = nullptr;
  float damagePerAttack = 10;
  float attackDist = 1.6f;
  bool isAttacking = false;
  engine::AudioSource* hitAudio = nullptr;
  float minDistToOwner = 2.1f;
  float speed = 8;
  engine::CharacterController* characterController = nullptr;
  float lastChTime1 = 0;
  bool isChasingOwner = false;

  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

  bool IsMine() const;
  service::NetViewComponent* netView() const { return view_; }

  void ApplyDamage(float val, int fromWhom) override;
  // Bodyguards are not healed.
  void ApplyHeal(float) override {}
  // Owner: starts an attack on an enemy within reach, stops one when the enemy is out of it.
  virtual void CheckAttack();
  virtual void StartAttack();
  virtual void StartAttackR(int attackIndex);
  virtual void StopAttack();
  virtual void StopAttackR();
  // The attack animation's blow.
  virtual void DamageTarget();
  virtual void DestroySelf();

 private:
  void OnOwnerDamaged(int fromWhom);
  void KeepClose();
  void DamageRPC(float dmg, int fromWhom);
  void UpdateHP(float newHP);
  float DistanceTo(const engine::Transform& other) const;

  service::NetViewComponent* view_ = nullptr;
  bool dead_ = false;
  StreamedPose pose_;
  core::Subscription ownerDamaged_;
};

}  // namespace companions
