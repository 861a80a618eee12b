/*
 * Casts one line when the bullet gets its damage, remembers what it met, and delivers damage and
 * effects after the time the flight would have taken. SetDamage starts RaycastForTarget, which
 * stores the hit and a due time; Update compares world time with it and calls Deliver, which books
 * a recycle for the next frame or leaves the bullet stuck for recycleDelay seconds. The phase
 * decides what due_ means, so the two are set together. OnSpawn has to run before SetDamage, since
 * it puts the phase back to Flying and would drop a booked hit.
 */
#include "weapons/GunBullet.h"

#include <limits>

#include "core/IDamageReciver.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "weapons/WeaponsPoolManager.h"

namespace weapons {

namespace {
// Tolerance for comparing accumulated frame times with due times.
constexpr double TIME_EPSILON = 1e-7;
}  // namespace

core::IDamageReciver* GunBullet::targetDamageReciver() const {
  return dynamic_cast<core::IDamageReciver*>(target_.Get());
}

void GunBullet::OnSpawn() {
  stepping_ = true;
  phase_ = Phase::Flying;
  // A bullet recycled by its hit would otherwise start its next flight with the life it had left.
  lifeCounter = 0;
}

// Dropping the phase and both references keeps a bullet put away in mid-flight from delivering its
// old hit when it is used again.
void GunBullet::OnDisable() {
  phase_ = Phase::Flying;
  target_ = engine::Ref<engine::Component>();
  hitCollider_ = engine::Ref<engine::Collider>();
}

void GunBullet::Update() {
  // Stepping stays on through HitPending, so the bullet keeps moving and ageing until Deliver pins
  // it. A recycled check follows each call, so the switch below does not act for a bullet that has
  // already ended.
  if (stepping_) {
    BaseBulletScript::Update();
    if (IsRecycled()) return;
    CheckLifeTime();
    if (IsRecycled()) return;
  }
  const engine::Time& time = world().time();
  switch (phase_) {
    case Phase::Flying:
      break;
    case Phase::HitPending:
      // Without the tolerance, a frame time a rounding error short of due_ would put the hit off
      // to the next frame.
      if (time.time + TIME_EPSILON >= due_) Deliver();
      break;
    case Phase::RecycleNextFrame:
      if (time.frameCount >= recycleFrame_) OnRecycle();
      break;
    case Phase::Stuck:
      if (time.time + TIME_EPSILON >= due_) OnRecycle();
      break;
  }
}

void GunBullet::OnTriggerEnter(engine::Collider&) {
  OnRecycle();
}

void GunBullet::SetDamage(float val) {
  damage = val;
  RaycastForTarget();
}

void GunBullet::RaycastForTarget() {
  // Reset before the cast, because the early return on a miss would otherwise leave the target and
  // flags of an earlier cast.
  target_ = engine::Ref<engine::Component>();
  showHole = true;
  showBloodFX = false;
  const engine::Vec3 from = transform().position();
  const std::optional<engine::RaycastHit> hit = world().Get<engine::Physics>().Linecast(
      from, from + transform().forward() * HIT_TEST_DISTANCE, targetLayers, engine::QueryTriggers::Collide);
  if (!hit) return;
  engine::GameObject& hitObject = hit->collider->gameObject();
  if (auto* receiver = hitObject.GetComponent<core::IDamageReciver>()) {
    showHole = false;
    // A body part is kept as target only on the isOriginal copy, other receivers on every copy;
    // Deliver tests isOriginal again before it damages.
    if (hitObject.tag() == "BodyPart") {
      showBloodFX = true;
      if (isOriginal) target_ = engine::Ref<engine::Component>(dynamic_cast<engine::Component*>(receiver));
    } else {
      target_ = engine::Ref<engine::Component>(dynamic_cast<engine::Component*>(receiver));
    }
  }
  hit_ = *hit;
  hitCollider_ = engine::Ref<engine::Collider>(hit->collider);
  // At speed 50, a hit 100 units away comes due 2 seconds after the cast. A speed of 0 or less
  // gives infinity, so that hit never comes due.
  const double delay = speed > 0 ? hit->distance / speed : std::numeric_limits<double>::infinity();
  phase_ = Phase::HitPending;
  due_ = world().time().time + delay;
  if (delay <= 0) Deliver();
}

void GunBullet::Deliver() {
  if (isOriginal) {
    if (core::IDamageReciver* target = targetDamageReciver()) DamageTarget(*target);
  }
  // The hit collider may have gone meanwhile: then nothing is attached to it.
  engine::Collider* collider = hitCollider_.Get();
  if (!collider) {
    hit_.collider = nullptr;
    hit_.rigidbody = nullptr;
    hit_.transform = nullptr;
  }
  ShowBulletBoom(hit_, showHole, showBloodFX);
  // A bullet recycled during the calls above must not book another recycle.
  if (IsRecycled()) return;
  if (recycleDelay < 0) {
    phase_ = Phase::RecycleNextFrame;
    recycleFrame_ = world().time().frameCount + 1;
    return;
  }
  if (collider) transform().SetParent(&collider->transform());
  // From here lifeTime no longer ends the bullet; the due time set below does.
  stepping_ = false;
  transform().SetPosition(hit_.point);
  phase_ = Phase::Stuck;
  due_ = world().time().time + recycleDelay;
}

void GunBullet::ShowBulletBoom(const engine::RaycastHit& hit, bool showHoleHere, bool showBlood) {
  WeaponsPoolManager* pool = WeaponsPoolManager::instance(world());
  if (!pool) return;
  if (showBlood) {
    pool->ShowBloodParticles(hit.point, hit.normal);
  } else {
    pool->ShowBulletHitFX(hit.point, hit.normal, type);
  }
  if (showHoleHere && makesHole) pool->ShowBulletHole(hit, showBlood);
}

}  // namespace weapons
