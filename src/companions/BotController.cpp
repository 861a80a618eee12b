/*
 * Drives a networked bot whose owner chooses targets, walks it and strikes, while the other
 * clients place it from the state stream. UpdateTarget runs on a timer and makes the nearest
 * player the destination; CheckAttack compares the reach with isAttacking, which the StartAttackR
 * and StopAttackR handlers change. Damage passes from ApplyDamage through DamageRPC and the
 * owner's subtraction to UpdateHP, which leads to Die on the clients that receive it. Ownership
 * can change during the match, so the owner's work tests IsMine as it runs and Update catches the
 * handover.
 */
#include "companions/BotController.h"

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "character/CharacterMotor.h"
#include "character/DamageReciver2.h"
#include "companions/AttackerCheck.h"
#include "companions/ZombieManager.h"
#include "core/NetPacking.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quat.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "match/GameController.h"
#include "service/client/NetViewComponent.h"
#include "service/client/NetworkClient.h"

namespace companions {

using character::CharacterMotor;
using core::NetPacking;
using core::RpcFrom;
using core::RpcTarget;
using engine::Vec3;

void BotController::Awake() {
  view_ = GetComponent<service::NetViewComponent>();
  if (!animator) animator = GetComponentInChildren<engine::Animator>();
  if (!agent) agent = GetComponent<engine::NavMeshAgent>();
  ExposeMethod("UpdateTarget", [this] { UpdateTarget(); });
  ExposeMethod("DestroySelf", [this] { DestroySelf(); });
  if (view_) {
    view_->On("DamageRPC", RpcFrom::Anybody,
              std::function<void(float, int32_t)>([this](float dmg, int32_t from) { DamageRPC(dmg, from); }));
    view_->On("UpdateHP", RpcFrom::Owner,
              std::function<void(int16_t)>([this](int16_t newHP) { UpdateHP(newHP); }));
    view_->On("StartAttackR", RpcFrom::Owner, std::function<void()>([this] { StartAttackR(); }));
    view_->On("StopAttackR", RpcFrom::Owner, std::function<void()>([this] { StopAttackR(); }));
    view_->SetStreamHandlers([this](core::StreamWriter& out) { pose_.Write(transform(), out); },
                             [this](core::StreamReader& in) { ReadState(in); });
  }
  masterSwitched_ = world().Get<service::NetworkClient>().MasterClientSwitched.Subscribe(
      [this](int32_t) { OnMasterClientSwitched(); });
  // Recorded here so that a bot owned from the start does not look like a handover in the first
  // Update.
  wasMine_ = IsMine();
  SyncAgent();
}

void BotController::Start() {
  InvokeRepeating("UpdateTarget", FIRST_TARGET_UPDATE, UpdateTargetPeriod);
}

void BotController::Update() {
  const bool mine = IsMine();
  if (mine && !wasMine_) {
    // Handed over (its owner left): this client goes on where the stream left the bot.
    wasMine_ = true;
    SyncAgent();
    // A removal planned by the former owner ran on that client's timer, so a dead bot needs a new
    // one here.
    if (dead_) {
      Invoke("DestroySelf", destroyingDuration);
    } else {
      UpdateTarget();
    }
  }
  wasMine_ = mine;
  SyncAgent();
  if (mine) CheckAttack();
}

void BotController::LateUpdate() {
  if (!IsMine()) pose_.Follow(transform(), world().time().deltaTime);
}

void BotController::OnDestroy() {
  masterSwitched_ = {};
}

bool BotController::IsMine() const {
  return !view_ || view_->IsOwnedLocally();
}

void BotController::SyncAgent() {
  if (!agent) return;
  // An enabled agent moves the transform itself, which would fight the streamed pose on other
  // clients, so it runs just for a living bot of ours.
  const bool walks = IsMine() && !dead_;
  // Acting only on a change keeps Warp from being called each frame; it puts the re-enabled agent
  // where the transform stands now.
  if (agent->enabled() == walks) return;
  agent->SetEnabled(walks);
  if (walks) agent->Warp(transform().position());
}

Vec3 BotController::AimPoint() const {
  return transform().position() + Vec3(0, BODY_MIDDLE, 0);
}

float BotController::SqrDistanceTo(const CharacterMotor& character) const {
  return (character.transform().position() - transform().position()).SqrMagnitude();
}

void BotController::Face(const Vec3& point) {
  Vec3 flat = point - transform().position();
  // Dropping the height keeps the bot upright: a point 3 along x and 3 along z gives atan2(3, 3),
  // 45 degrees.
  flat.y = 0;
  if (flat.SqrMagnitude() < 1e-6f) return;
  transform().SetRotation(engine::Quat::Euler(0, engine::Mathf::RAD2DEG * std::atan2(flat.x, flat.z), 0));
}

// ---- Targets and attacks (owner) ----

void BotController::UpdateTarget() {
  if (!IsMine() || !IsAlive()) return;
  const match::GameController* match = match::GameController::instance(world());
  if (!match || !match->OurPlayer) return;
  CharacterMotor* best = nullptr;
  float bestDistance = std::numeric_limits<float>::infinity();
  // A dead or parked character is nobody's prey: the nearest one still in the fight is.
  for (CharacterMotor* character : match->AllPlayers()) {
    if (!character->IsAlive() || character->isPaused) continue;
    // Squared distances order the same as plain ones: 3 and 4 compare as 9 and 16. On a tie the
    // earlier character stays.
    const float distance = SqrDistanceTo(*character);
    if (distance < bestDistance) {
      best = character;
      bestDistance = distance;
    }
  }
  // Null when nobody qualifies, which makes CheckAttack end a running attack.
  targetPlayer = best;
  if (best && agent && agent->isActiveAndEnabled()) agent->SetDestination(best->transform().position());
}

void BotController::CheckAttack() {
  if (!IsMine() || !IsAlive()) return;
  const CharacterMotor* target = targetPlayer.Get();
  const bool inReach = target && target->IsAlive() &&
                       Vec3::Distance(target->transform().position(), transform().position()) < attackDist;
  if (inReach && !isAttacking) {
    StartAttack();
  } else if (!inReach && isAttacking) {
    StopAttack();
  }
}

void BotController::StartAttack() {
  // The agent halts before the swing, or it would go on walking to its last destination;
  // StopAttack resumes it.
  if (agent && agent->isActiveAndEnabled()) agent->Stop();
  if (view_) {
    view_->RPC("StartAttackR", RpcTarget::All);
  } else {
    StartAttackR();
  }
}

void BotController::StartAttackR() {
  if (animator) animator->SetBool("Attack", true);
  isAttacking = true;
}

void BotController::StopAttack() {
  if (agent && agent->isActiveAndEnabled()) agent->Resume();
  if (view_) {
    view_->RPC("StopAttackR", RpcTarget::All);
  } else {
    StopAttackR();
  }
}

void BotController::StopAttackR() {
  isAttacking = false;
  if (animator) animator->SetBool("Attack", false);
}

void BotController::DamageTarget() {
  CharacterMotor* target = targetPlayer.Get();
  if (!target || !IsAlive()) return;
  if (hitAudio) hitAudio->Play();
  if (!IsMine()) return;
  // The target may have moved since the swing began, so the reach is measured again when the blow
  // lands.
  if (Vec3::Distance(target->transform().position(), transform().position()) > attackDist) return;
  if (auto* receiver = target->GetComponent<character::DamageReciver2>()) {
    receiver->Damage(damagePerAttack, view_ ? view_->ViewId() : 0);
  }
}

void BotController::OnMasterClientSwitched() {
  // Without the cancel the old timer would go on beside the new one, and targets would be chosen
  // twice a period.
  CancelInvoke("UpdateTarget");
  InvokeRepeating("UpdateTarget", 0, UpdateTargetPeriod);
}

// ---- Damage ----

void BotController::Damage(float dmg, int fromWhom) {
  ApplyDamage(dmg, fromWhom);
}

void BotController::ApplyDamage(float val, int fromWhom) {
  if (!view_ || !IsAlive() || !std::isfinite(val) || val < 0) return;
  view_->RPC("DamageRPC", RpcTarget::All, val, static_cast<int32_t>(fromWhom));
}

void BotController::DamageRPC(float dmg, int fromWhom) {
  if (!std::isfinite(dmg) || dmg < 0 || !SenderMayDamageFrom(world(), *view_, fromWhom)) {
    world().logger().Write(engine::LogLevel::Warning, "bot " + std::to_string(view_->ViewId()) +
                                                          ": damage from " + std::to_string(fromWhom) +
                                                          " refused from actor " +
                                                          std::to_string(view_->CallInfo().senderActor));
    return;
  }
  if (!IsMine() || !IsAlive()) return;
  hp -= dmg;
  // 100 less 30 goes out as 70, and UpdateHP stores it in hp on each receiver, the owner included.
  view_->RPC("UpdateHP", RpcTarget::All, NetPacking::ToShort(hp));
}

void BotController::UpdateHP(int16_t newHP) {
  hp = newHP;
  if (hp > 0 || dead_) return;
  Die();
}

void BotController::Die() {
  dead_ = true;
  isAttacking = false;
  if (animator) {
    animator->SetBool("Attack", false);
    animator->CrossFade("Die", DIE_FADE);
  }
  if (agent && agent->isActiveAndEnabled() && agent->isOnNavMesh()) agent->Stop();
  if (auto* capsule = GetComponent<engine::CapsuleCollider>()) {
    // Shortens the collider to a share of its height and centres it on the object's origin, so a
    // dead bot no longer blocks as tall a space.
    capsule->SetHeight(capsule->height() * DEAD_CAPSULE_SHARE);
    capsule->SetCenter(Vec3::Zero());
  }
  if (IsMine()) Invoke("DestroySelf", destroyingDuration);
  if (myVoiceAudio && dieSound) {
    // Looping is turned off first, or the death sound would repeat until the bot is removed.
    myVoiceAudio->SetLoop(false);
    myVoiceAudio->clip = dieSound;
    myVoiceAudio->Play();
  }
  // Reached on each client that learns of the death, so each one's ZombieManager hears of it, not
  // just the owner's.
  if (ZombieManager* waves = ZombieManager::instance(world())) waves->OnBotDied(*this);
}

void BotController::DestroySelf() {
  if (!IsMine()) return;
  // In a room the removal goes through the network client; otherwise only the local object is
  // there to remove.
  if (view_ && world().Get<service::NetworkClient>().InRoom()) {
    world().Get<service::NetworkClient>().Destroy(*view_);
  } else {
    world().Destroy(gameObject());
  }
}

// ---- State stream ----

void BotController::ReadState(core::StreamReader& in) {
  if (!pose_.Read(in)) {
    world().logger().Write(engine::LogLevel::Warning, "bot " + std::to_string(view_->ViewId()) +
                                                          ": state sample dropped: expected four shorts");
  }
}

}  // namespace companions
