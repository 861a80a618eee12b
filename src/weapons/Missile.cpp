/*
 * Moves a missile by testing the segment it covers each frame and explodes it at the first contact
 * that does not belong to its shooter. UpdatePosition and OnTriggerEnter both apply the shooter
 * test and end in Explode, which deals the damage, shows the effect and recycles last.
 */
#include "weapons/Missile.h"

#include <optional>

#include "core/IDamageReciver.h"
#include "core/NetView.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "weapons/WeaponsPoolManager.h"

namespace weapons {

namespace {
// How far past a shooter's collider the contact line goes on; how many such colliders it may cross.
constexpr float STEP_PAST = 0.01f;
constexpr int MAX_SHOOTER_COLLIDERS = 8;
}  // namespace

void Missile::UpdatePosition() {
  engine::Transform& t = transform();
  const engine::Vec3 start = t.position();
  const engine::Vec3 direction = t.forward();
  const engine::Vec3 end = start + direction * (speed * world().time().deltaTime);
  const engine::Physics& physics = world().Get<engine::Physics>();
  engine::Vec3 from = start;
  for (int crossed = 0; crossed <= MAX_SHOOTER_COLLIDERS; ++crossed) {
    const std::optional<engine::RaycastHit> hit =
        physics.Linecast(from, end, targetLayers, engine::QueryTriggers::Ignore);
    if (!hit) break;
    if (IsShooters(*hit->collider)) {
      from = hit->point + direction * STEP_PAST;
      continue;
    }
    // Blast and effect are centred on the transform, so the missile has to stand at the contact
    // point before Explode.
    t.SetPosition(hit->point);
    Explode();
    return;
  }
  t.SetPosition(end);
}

void Missile::OnTriggerEnter(engine::Collider& other) {
  if (other.isTrigger() || IsShooters(other)) return;
  Explode();
}

void Missile::Explode() {
  DamageInRadius();
  if (WeaponsPoolManager* pool = WeaponsPoolManager::instance(world())) {
    pool->ShowBulletHitFX(transform().position(), engine::Vec3::Up(), type);
  }
  OnRecycle();
}

void Missile::DamageInRadius() {
  if (!ParentViewAppliesDamageHere()) return;
  DamageInBlast(transform().position(), damageRadius, damage, parentViewID,
                [this](const engine::Collider& collider) { return IsShooters(collider); });
}

}  // namespace weapons
