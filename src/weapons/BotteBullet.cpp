/*
 * Sends a bottle tumbling by physics and damages what it bumps into until a timer set at spawn
 * ends it.
 */
#include "weapons/BotteBullet.h"

#include "core/IDamageReciver.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"

namespace weapons {

void BotteBullet::OnFirstFrame() {
  Invoke("Explode", LIFE);
}

void BotteBullet::Throw(float, float) {
  if (!body()) return;
  // Setting the velocity replaces earlier motion, whereas the torque impulse adds to any spin
  // already there.
  body()->SetVelocity(transform().forward() * THROW_SPEED);
  body()->AddTorque(engine::Vec3(189, 43, 218), engine::ForceMode::Impulse);
}

void BotteBullet::OnCollisionEnter(const engine::Collision& collision) {
  if (IsRecycled() || !collision.collider || !ParentViewAppliesDamageHere()) return;
  if (auto* receiver = collision.collider->gameObject().GetComponent<core::IDamageReciver>()) {
    // Hits are not remembered, so a receiver bumped twice is damaged twice.
    receiver->Damage(damage, ParentViewIdOrNone());
  }
}

}  // namespace weapons
