#pragma once

#include <cstdint>
#include <memory>

#include "companions/StreamedPose.h"
#include "core/Event.h"
#include "core/IDamageReciver.h"
#include "core/IDestroyable.h"
#include "core/IHostileCreature.h"
#include "core/NetView.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/math/Vec3.h"

namespace engine {
class Animator;
class AudioClip;
class AudioSource;
class NavMeshAgent;
}  // namespace engine

namespace character {
class CharacterMotor;
}

namespace service {
class NetViewComponent;
}

namespace companions {

// A hostile creature (a zombie and the like) that chases the nearest living character and hits it in
// melee. The client that owns its view (the one that spawned it, or the master client for a scene
// object, which also inherits the scene objects of a leaving owner) chooses the target, steers, decides
// when to attack and applies the hits; every client plays what the remote calls announce and shows the
// owner's pose from the state stream.
//
// Damage is the owner's word: whoever hits the bot sends "DamageRPC" with the attacker it controls,
// the owner lowers the hit points and tells everyone the new value with "UpdateHP". At 0 or below every
// client plays "Die" and shrinks the capsule; the owner destroys the bot destroyingDuration later.
//
// Remote calls on the bot's view (arguments in order):
//   "DamageRPC"(float dmg, int fromWhom)   the client that hit it -> All; the owner applies it
//   "UpdateHP"(short newHP)                owner -> All
//   "StartAttackR"(), "StopAttackR"()      owner -> All
// State stream: the StreamedPose.
//
// A hit on a character goes through the character's damage receiver with damagePerAttack and the
// bot's own view id as attacker: the character's owner accepts it from the bot's owner, and no player
// is credited with it.
class BotController : public engine::Component,
                      public core::IDestroyable,
                      public core::IDamageReciver,
                      public core::IHostileCreature {
 public:
  // Seconds before the first target choice; then every UpdateTargetPeriod.
  static constexpr float FIRST_TARGET_UPDATE = 0.65f;
  static constexpr float DIE_FADE = 0.8f;
  // The dead bot's capsule keeps this share of its height.
  static constexpr float DEAD_CAPSULE_SHARE = 0.2f;
  // Height of the middle of its body above its feet, where players aim.
  static constexpr float BODY_MIDDLE = 1;

  // Its own, or the first among its children, on creation: bool "Attack", state "Die".
  engine::Animator* animator = nullptr;
  // The path-finding mover, enabled only where the bot is owned; may be absent.
  engine::NavMeshAgent* agent = nullptr;
  float damagePerAttack = 10;
  float attackDist = 1.5f;
  // The owner's choice; empty elsewhere.
  engine::Ref<character::CharacterMotor> targetPlayer;
  float hp = 100;
  bool isAttacking = false;
  int attackTypesCount = 1;
  float UpdateTargetPeriod = 2;
  float destroyingDuration = 2.5f;
  engine::AudioSource* myVoiceAudio = nullptr;
  engine::AudioSource* hitAudio = nullptr;
  std::shared_ptr<const engine::AudioClip> dieSound;

  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;

  // The client that owns the bot's view (every client outside a room).
  bool IsMine() const;
  bool IsAlive() const override { return hp > 0; }
  engine::Vec3 AimPoint() const override;
  service::NetViewComponent* netView() const { return view_; }

  // Owner, every frame: starts an attack on a living target nearer than attackDist, stops one that
  // runs when the target is at attackDist or farther, or dead.
  virtual void CheckAttack();
  // The damage entry point (IDamageReciver and IDestroyable alike): the attacker is the view id of
  // whoever dealt it; values that are not a size of damage, and damage to a dead bot, are ignored.
  void Damage(float dmg, int fromWhom) override;
  void ApplyDamage(float val, int fromWhom) override;
  // Bots cannot be healed.
  void Heal(float) override {}
  void ApplyHeal(float) override {}
  // Owner: removes the bot from the room.
  virtual void DestroySelf();
  // Owner, while the local character exists: the nearest living character becomes the target, and the
  // agent walks towards it.
  virtual void UpdateTarget();
  // The master client changed: the target choice restarts at once where the bot is owned.
  virtual void OnMasterClientSwitched();
  virtual void StartAttack();
  virtual void StartAttackR();
  virtual void StopAttack();
  virtual void StopAttackR();
  // The attack animation's hit: the owner hits a target within attackDist.
  virtual void DamageTarget();

 protected:
  // The agent runs where the bot is owned and alive; elsewhere the stream places the bot.
  void SyncAgent();
  // Squared horizontal-and-vertical distance to the character.
  float SqrDistanceTo(const character::CharacterMotor& character) const;
  // Yaw only, towards the point.
  void Face(const engine::Vec3& point);

 private:
  void DamageRPC(float dmg, int fromWhom);
  void UpdateHP(int16_t newHP);
  void Die();
  void ReadState(core::StreamReader& in);

  service::NetViewComponent* view_ = nullptr;
  bool dead_ = false;
  bool wasMine_ = false;
  StreamedPose pose_;
  core::Subscription masterSwitched_;
};

}  // namespace companions
