/*
 * Runs a companion whose owning client decides and whose other copies follow. The owner takes an
 * enemy from the guarded player's damage event, then in each LateUpdate tests the reach and walks
 * back to that player. Attacks, run and idle animations and hit points go out as remote calls,
 * whose handlers change the state on the clients that receive them. Damage passes from ApplyDamage
 * through DamageRPC and the owner's subtraction to UpdateHP. Awake must find the guarded player
 * before Start can subscribe to that player's event.
 */
#include "companions/Bodyguard.h"

#include <cmath>
#include <functional>
#include <string>

#include "character/CharacterMotor.h"
#include "companions/AttackerCheck.h"
#include "core/IDamageReciver.h"
#include "core/RpcTarget.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quat.h"
#include "engine/physics/CharacterController.h"
#include "service/client/NetViewComponent.h"
#include "service/client/NetworkClient.h"

namespace companions {

using character::CharacterMotor;
using core::RpcFrom;
using core::RpcTarget;
using engine::Vec3;

void Bodyguard::Awake() {
  view_ = GetComponent<service::NetViewComponent>();
  if (!animator) animator = GetComponentInChildren<engine::Animator>();
  if (!characterController) characterController = GetComponent<engine::CharacterController>();
  // Invoke and the attack clip's event reach these methods by name, so the strings must match the
  // ones used there.
  ExposeMethod("DestroySelf", [this] { DestroySelf(); });
  ExposeMethod("DamageTarget", [this] { DamageTarget(); });
  if (!view_) {
    world().logger().Write(engine::LogLevel::Error,
                           "Bodyguard \"" + gameObject().name() + "\" has no NetView");
    return;
  }
  view_->On("DamageRPC", RpcFrom::Anybody,
            std::function<void(float, int32_t)>([this](float dmg, int32_t from) { DamageRPC(dmg, from); }));
  view_->On("UpdateHP", RpcFrom::Owner, std::function<void(float)>([this](float newHP) { UpdateHP(newHP); }));
  view_->On("SyncAnimRun", RpcFrom::Owner, std::function<void()>([this] {
              if (animator) animator->Play("Run");
            }));
  view_->On("SyncAnimIdle", RpcFrom::Owner, std::function<void()>([this] {
              if (animator) animator->CrossFade("Idle", IDLE_FADE);
            }));
  view_->On("StartAttackR", RpcFrom::Owner,
            std::function<void(int32_t)>([this](int32_t attackIndex) { StartAttackR(attackIndex); }));
  view_->On("StopAttackR", RpcFrom::Owner, std::function<void()>([this] { StopAttackR(); }));
  view_->SetStreamHandlers([this](core::StreamWriter& out) { pose_.Write(transform(), out); },
                           [this](core::StreamReader& in) {
                             if (!pose_.Read(in)) {
                               world().logger().Write(
                                   engine::LogLevel::Warning,
                                   "bodyguard: state sample dropped: expected four shorts");
                             }
                           });
  // Only the owning client looks up the player named by the spawn data; elsewhere myOwner is left
  // null and Start subscribes to nothing.
  if (IsMine()) {
    const service::NetViewComponent* owner =
        world().Get<service::NetworkClient>().FindView(CharacterMotor::BodyguardOwnerOf(view_->SpawnData()));
    myOwner = owner ? owner->GetComponent<CharacterMotor>() : nullptr;
  }
}

void Bodyguard::Start() {
  if (animator) animator->Play("Idle");
  if (CharacterMotor* owner = myOwner.Get(); owner && IsMine()) {
    ownerDamaged_ = owner->DamagedBySomeone.Subscribe(
        [this](CharacterMotor&, int fromWhom) { OnOwnerDamaged(fromWhom); });
  }
}

void Bodyguard::OnDestroy() {
  ownerDamaged_ = {};
}

bool Bodyguard::IsMine() const {
  return !view_ || view_->IsOwnedLocally();
}

float Bodyguard::DistanceTo(const engine::Transform& other) const {
  return Vec3::Distance(other.position(), transform().position());
}

void Bodyguard::OnOwnerDamaged(int fromWhom) {
  const CharacterMotor* owner = myOwner.Get();
  service::NetViewComponent* attacker = world().Get<service::NetworkClient>().FindView(fromWhom);
  if (!owner || !attacker) return;
  // Compared squared, which spares the root: an attacker 12 off in x and 9 in z gives 144 + 81 =
  // 225, not below 15 * 15, so it is ignored and the enemy fought so far stays.
  const Vec3 gap = attacker->transform().position() - owner->transform().position();
  if (gap.SqrMagnitude() < ENEMY_RANGE * ENEMY_RANGE) myEnemy = attacker;
}

// ---- Owner ----

void Bodyguard::LateUpdate() {
  if (!IsMine()) {
    pose_.Follow(transform(), world().time().deltaTime);
    return;
  }
  CheckAttack();
  KeepClose();
}

void Bodyguard::CheckAttack() {
  const service::NetViewComponent* enemy = myEnemy.Get();
  if (!enemy || hp <= 0) return;
  const bool inReach = DistanceTo(enemy->transform()) < attackDist;
  // Only a mismatch sends a call: the remote handlers set and clear isAttacking, so an enemy that
  // stays in reach needs no further StartAttackR.
  if (inReach && !isAttacking) {
    StartAttack();
  } else if (!inReach && isAttacking) {
    StopAttack();
  }
}

void Bodyguard::KeepClose() {
  const CharacterMotor* owner = myOwner.Get();
  if (hp <= 0 || !owner) return;
  const float now = static_cast<float>(world().time().time);
  const Vec3 ownerAt = owner->transform().position();
  if (DistanceTo(owner->transform()) >= minDistToOwner) {
    Vec3 flat = ownerAt - transform().position();
    flat.y = 0;
    // With the owner straight above or below there is no heading, so the rotation stays. Otherwise
    // yaw runs from +z towards +x: an owner due +x gives atan2(1, 0), 90 degrees.
    if (flat.SqrMagnitude() > 1e-6f) {
      transform().SetRotation(engine::Quat::Euler(0, engine::Mathf::RAD2DEG * std::atan2(flat.x, flat.z), 0));
    }
    if (characterController) {
      characterController->Move((flat.Normalized() * speed + Vec3(0, -FALL_SPEED, 0)) *
                                world().time().deltaTime);
    }
    if (!isChasingOwner && view_) view_->RPC("SyncAnimRun", RpcTarget::All);
    isChasingOwner = true;
    // Refreshed on every frame out of range, so the settling time counts from the last such frame
    // and a short stop does not flicker to idle.
    lastChTime1 = now;
  } else if (isChasingOwner && now - lastChTime1 > SETTLE_TIME) {
    if (view_) view_->RPC("SyncAnimIdle", RpcTarget::All);
    isChasingOwner = false;
  }
}

void Bodyguard::StartAttack() {
  if (view_) view_->RPC("StartAttackR", RpcTarget::All, int32_t{0});
}

void Bodyguard::StartAttackR(int /*attackIndex*/) {
  if (animator) animator->SetBool("Attack", true);
  isAttacking = true;
}

void Bodyguard::StopAttack() {
  if (view_) view_->RPC("StopAttackR", RpcTarget::All);
}

void Bodyguard::StopAttackR() {
  isAttacking = false;
  if (animator) animator->SetBool("Attack", false);
}

void Bodyguard::DamageTarget() {
  service::NetViewComponent* enemy = myEnemy.Get();
  if (!enemy) return;
  if (hitAudio) hitAudio->Play();
  // The sound plays before this test, so a blow at an enemy that has stepped out of reach is heard
  // but deals nothing.
  if (!IsMine() || DistanceTo(enemy->transform()) > attackDist) return;
  if (auto* receiver = enemy->GetComponent<core::IDamageReciver>())
    receiver->Damage(damagePerAttack, view_->ViewId());
}

// ---- Damage ----

void Bodyguard::ApplyDamage(float val, int fromWhom) {
  // A negative value would raise hp and a NaN would spoil it, so neither is sent; the subtraction
  // itself is left to the owner.
  if (!view_ || hp <= 0 || !std::isfinite(val) || val < 0) return;
  view_->RPC("DamageRPC", RpcTarget::All, val, static_cast<int32_t>(fromWhom));
}

void Bodyguard::DamageRPC(float dmg, int fromWhom) {
  // The call is open to any client, so the limits ApplyDamage tests are tested again on arrival,
  // along with the sender's right to name fromWhom.
  if (!std::isfinite(dmg) || dmg < 0 || !SenderMayDamageFrom(world(), *view_, fromWhom)) {
    world().logger().Write(engine::LogLevel::Warning, "bodyguard: damage from " + std::to_string(fromWhom) +
                                                          " refused from actor " +
                                                          std::to_string(view_->CallInfo().senderActor));
    return;
  }
  if (!IsMine() || hp <= 0) return;
  hp -= dmg;
  view_->RPC("UpdateHP", RpcTarget::All, hp);
}

void Bodyguard::UpdateHP(float newHP) {
  hp = newHP;
  // dead_ lets the death run once, even if further calls arrive with hp at or below zero.
  if (hp > 0 || dead_) return;
  dead_ = true;
  isAttacking = false;
  if (animator) {
    animator->SetBool("Attack", false);
    animator->Play("Die");
  }
  if (IsMine()) Invoke("DestroySelf", DESTROY_DELAY);
}

void Bodyguard::DestroySelf() {
  if (IsMine() && view_) world().Get<service::NetworkClient>().Destroy(*view_);
}

}  // namespace companions
