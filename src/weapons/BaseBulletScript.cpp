/*
 * Moves a projectile, counts its life and holds the shared rules for dealing and crediting its
 * damage. OnSpawn resets the life and runs the hit test of a projectile that does not rely on
 * contact; Update then moves it and checks its age, and the first LateUpdate after enabling calls
 * OnFirstFrame. By default contact and old age both end in OnRecycle. The stored shooter view
 * decides which client applies damage and who is credited.
 */
#include "weapons/BaseBulletScript.h"

#include <algorithm>

#include "core/IDamageReciver.h"
#include "core/IDestroyable.h"
#include "core/NetView.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

namespace weapons {

// A view whose world object is gone is answered with null, without touching the old pointer. A
// view that is no engine::Object cannot be checked and is returned as it was given.
core::NetView* BaseBulletScript::parentView() const {
  if (!parentViewSet_) return nullptr;
  if (parentViewIsObject_ && !parentViewLife_) return nullptr;
  return parentView_;
}

void BaseBulletScript::SetParentView(core::NetView* view) {
  parentView_ = view;
  parentViewSet_ = view != nullptr;
  // The cast is done now, while the view is alive; on a pointer to a destroyed view it would be
  // undefined.
  auto* object = dynamic_cast<engine::Object*>(view);
  parentViewIsObject_ = object != nullptr;
  parentViewLife_ = engine::Ref<engine::Object>(object);
}

bool BaseBulletScript::ParentViewAppliesDamageHere() const {
  if (!parentViewSet_) return true;
  const core::NetView* view = parentView();
  return view && view->IsOwnedLocally();
}

int BaseBulletScript::ParentViewIdOrNone() const {
  const core::NetView* view = parentView();
  return view ? view->ViewId() : 0;
}

bool BaseBulletScript::IsRecycled() const {
  return !gameObject().activeInHierarchy();
}

void BaseBulletScript::OnSpawn() {
  lifeCounter = 0;
  if (!isCollider) RaycastForTarget();
}

void BaseBulletScript::OnEnable() {
  firstFramePending_ = true;
}

void BaseBulletScript::Update() {
  UpdatePosition();
  // UpdatePosition is virtual and may recycle the projectile; without this check its life would go
  // on counting and could recycle it again.
  if (IsRecycled()) return;
  CheckLifeTime();
}

void BaseBulletScript::LateUpdate() {
  if (!firstFramePending_) return;
  firstFramePending_ = false;
  OnFirstFrame();
}

void BaseBulletScript::OnTriggerEnter(engine::Collider&) {
  ShowBulletBoom();
}

void BaseBulletScript::UpdatePosition() {
  engine::Transform& t = transform();
  t.SetPosition(t.position() + t.forward() * (speed * world().time().deltaTime));
}

void BaseBulletScript::ShowBulletBoom() {
  OnRecycle();
}

void BaseBulletScript::CheckLifeTime() {
  lifeCounter += world().time().deltaTime;
  if (lifeCounter >= lifeTime) {
    OnRecycle();
    lifeCounter = 0;
  }
}

void BaseBulletScript::DamageTarget(core::IDamageReciver& target) {
  target.Damage(damage, parentViewID);
}

bool BaseBulletScript::IsShooters(const engine::Collider& collider) const {
  const int shooter = ParentViewIdOrNone();
  // Id 0 means no shooter. Without this return, a collider under a view with id 0 would pass as
  // the shooter's own.
  if (shooter == 0) return false;
  const core::NetView* view = collider.gameObject().GetComponentInParent<core::NetView>();
  return view && view->ViewId() == shooter;
}

void BaseBulletScript::DamageInBlast(const engine::Vec3& center, float radius, float blastDamage,
                                     int attacker, const std::function<bool(const engine::Collider&)>& skip) {
  blastTargets_.clear();
  for (engine::Collider* collider : world().Get<engine::Physics>().OverlapSphere(center, radius)) {
    if (skip && skip(*collider)) continue;
    const engine::GameObject* target = &collider->gameObject();
    auto* receiver = target->GetComponent<core::IDamageReciver>();
    // The receiver must sit on the collider's own object: a collider without one is passed over
    // before its parents are searched.
    if (!receiver) continue;
    // A character is hurt once, through the receiver beside the damageable part of it (its root),
    // whichever of its colliders the blast reaches.
    for (const engine::Transform* t = &target->transform(); t; t = t->parent()) {
      if (!t->gameObject().GetComponent<core::IDestroyable>()) continue;
      target = &t->gameObject();
      // A root without a receiver leaves the collider's own one in place, while target is still
      // the root for the duplicate check.
      if (auto* rootReceiver = target->GetComponent<core::IDamageReciver>()) receiver = rootReceiver;
      break;
    }
    // When a blast reaches a head and a chest, both climb to the same root: the first is listed
    // and hurt, the second is found here and skipped.
    if (std::find(blastTargets_.begin(), blastTargets_.end(), target) != blastTargets_.end()) continue;
    blastTargets_.push_back(target);
    receiver->Damage(blastDamage, attacker);
  }
}

}  // namespace weapons
