/*
 * Answers ray, sweep and overlap queries against the Bullet world in terms of colliders. Each
 * query passes Bullet a short-lived callback that refers to the caller's filter. needsCollision
 * turns away lone colliders by their proxy, and addSingleResult uses Resolve to find the collider
 * behind a hit and asks Accepts again, since the parts of one compound body can differ in layer or
 * trigger flag. Lists of results are sorted before they are returned, so their order does not hang
 * on the order of Bullet's reports.
 */
#include "engine/physics/PhysicsState.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RayCaster.h"

namespace engine {

namespace {

// Keeps the nearest hit, or with `all` every collider's nearest hit in it.
class RayCallback : public btCollisionWorld::RayResultCallback {
 public:
  RayCallback(const PhysicsState& state, const QueryFilter& filter, const btVector3& from,
              const btVector3& to, std::vector<QueryHit>* all)
      : state_(state), filter_(filter), from_(from), to_(to), all_(all) {
    // Triangles hit from behind are ignored, so a ray that starts inside a mesh can leave it
    // without a hit.
    m_flags =
        btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest | btTriangleRaycastCallback::kF_FilterBackfaces;
  }

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const ObjectRole& role = RoleOf(proxy);
    // An object without a collider of its own is let through here, because its parts can only be
    // judged once the child that was hit is known.
    return !role.collider || state_.Accepts(filter_, *role.collider);
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
    // For a compound, Resolve reads this as the child's index. Without shape info it is -1, from
    // which only a lone collider can be resolved.
    const int index = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
    ColliderState* collider = state_.Resolve(result.m_collisionObject, index);
    // Returning the unchanged fraction keeps a rejected hit from shortening the ray, so what lies
    // behind it can still be found.
    if (!collider || !state_.Accepts(filter_, *collider)) return m_closestHitFraction;
    btVector3 normal = normalInWorldSpace ? result.m_hitNormalLocal
                                          : result.m_collisionObject->getWorldTransform().getBasis() *
                                                result.m_hitNormalLocal;
    // A zero normal is left as it is, since normalizing it would divide by zero.
    if (normal.length2() > 0) normal.normalize();
    // On a ray from x = 0 to x = 10, a fraction of 0.25 gives the point x = 2.5.
    const QueryHit hit{collider, result.m_hitFraction, from_.lerp(to_, result.m_hitFraction), normal};
    m_collisionObject = result.m_collisionObject;
    // Lowering the fraction clips the rest of the search. No comparison is made here, so the
    // caller must report only hits within m_closestHitFraction.
    if (!all_) {
      m_closestHitFraction = result.m_hitFraction;
      nearest = hit;
      return m_closestHitFraction;
    }
    // Here the fraction is not lowered, so farther colliders are still reported. A collider hit at
    // 0.6 and then at 0.4 keeps one entry, the one at 0.4.
    auto same =
        std::find_if(all_->begin(), all_->end(), [&](const QueryHit& h) { return h.collider == collider; });
    if (same == all_->end()) {
      all_->push_back(hit);
    } else if (hit.fraction < same->fraction) {
      *same = hit;
    }
    return m_closestHitFraction;
  }

  std::optional<QueryHit> nearest;

 private:
  const PhysicsState& state_;
  const QueryFilter& filter_;
  btVector3 from_;
  btVector3 to_;
  std::vector<QueryHit>* all_;
};

class SweepCallback : public btCollisionWorld::ConvexResultCallback {
 public:
  SweepCallback(const PhysicsState& state, const QueryFilter& filter) : state_(state), filter_(filter) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const ObjectRole& role = RoleOf(proxy);
    return !role.collider || state_.Accepts(filter_, *role.collider);
  }

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
    // Unlike RayCallback this compares for itself: after a hit at 0.3, one at 0.5 is dropped, and
    // one at exactly 0.3 replaces it.
    if (result.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
    const int index = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
    ColliderState* collider = state_.Resolve(result.m_hitCollisionObject, index);
    if (!collider || !state_.Accepts(filter_, *collider)) return m_closestHitFraction;
    btVector3 normal = normalInWorldSpace ? result.m_hitNormalLocal
                                          : result.m_hitCollisionObject->getWorldTransform().getBasis() *
                                                result.m_hitNormalLocal;
    if (normal.length2() > 0) normal.normalize();
    m_closestHitFraction = result.m_hitFraction;
    // Despite its name, m_hitPointLocal is in world space for Bullet's convex sweeps.
    hit = QueryHit{collider, result.m_hitFraction, result.m_hitPointLocal, normal};
    return m_closestHitFraction;
  }

  std::optional<QueryHit> hit;

 private:
  const PhysicsState& state_;
  const QueryFilter& filter_;
};

// Lists each collider once however many points it has, and adds one penetration entry per point
// that lies deeper than zero.
class OverlapCallback : public btCollisionWorld::ContactResultCallback {
 public:
  OverlapCallback(const PhysicsState& state, const QueryFilter& filter, const btCollisionObject& probe,
                  std::vector<std::pair<btVector3, float>>* penetrations)
      : state_(state), filter_(filter), probe_(probe), penetrations_(penetrations) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const ObjectRole& role = RoleOf(proxy);
    return !role.collider || state_.Accepts(filter_, *role.collider);
  }

  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int, int index0,
                           const btCollisionObjectWrapper* wrap1, int, int index1) override {
    // A positive distance is a gap. A distance of exactly 0 counts as an overlap but gives no
    // penetration below.
    if (point.getDistance() > 0) return 0;
    // Bullet may pass the probe as either object, so the side has to be found out before the other
    // one is resolved.
    const bool probeFirst = wrap0->getCollisionObject() == &probe_;
    ColliderState* collider = probeFirst ? state_.Resolve(wrap1->getCollisionObject(), index1)
                                         : state_.Resolve(wrap0->getCollisionObject(), index0);
    if (!collider || !state_.Accepts(filter_, *collider)) return 0;
    if (std::find(found.begin(), found.end(), collider) == found.end()) found.push_back(collider);
    if (penetrations_ && point.getDistance() < 0) {
      // Bullet's normal points towards the first object, so it is flipped when the probe is
      // second. The entry is then the way out for the probe: a distance of -0.2 becomes a depth of
      // 0.2.
      const btVector3 out = probeFirst ? point.m_normalWorldOnB : -point.m_normalWorldOnB;
      penetrations_->emplace_back(out, -point.getDistance());
    }
    return 0;
  }

  std::vector<ColliderState*> found;

 private:
  const PhysicsState& state_;
  const QueryFilter& filter_;
  const btCollisionObject& probe_;
  std::vector<std::pair<btVector3, float>>* penetrations_;
};

}  // namespace

bool PhysicsState::Accepts(const QueryFilter& filter, const ColliderState& collider) const {
  if (!filter.mask.Contains(collider.layer)) return false;
  if (!filter.hitTriggers && collider.collider->isTrigger()) return false;
  if (filter.ignoreDynamicBodies && collider.body && collider.body->role.dynamic) return false;
  if (filter.ignoredRoot && collider.collider->transform().IsChildOf(*filter.ignoredRoot)) return false;
  // With a mover set, the layer matrix and ignored pairs apply to the query just as they do
  // between colliders in a step.
  return !filter.mover || ShouldCollide(*filter.mover, collider);
}

// A lone collider is returned whatever the index, which may then be a triangle of its mesh. For a
// body the index picks the compound child: with three children 0 to 2 are valid, and others give
// null.
ColliderState* PhysicsState::Resolve(const btCollisionObject* object, int childIndex) const {
  const ObjectRole& role = RoleOf(object);
  if (role.collider) return role.collider;
  const BodyState* body = role.body;
  if (!body || body->parts.empty() || childIndex < 0 || childIndex >= body->compound.getNumChildShapes()) {
    return nullptr;
  }
  return static_cast<ColliderState*>(body->compound.getChildShape(childIndex)->getUserPointer());
}

std::optional<QueryHit> PhysicsState::RayTest(const btVector3& from, const btVector3& to,
                                              const QueryFilter& filter) const {
  RayCallback callback(*this, filter, from, to, nullptr);
  RayCaster(from, to, callback).Cast(world);
  return callback.nearest;
}

std::vector<QueryHit> PhysicsState::RayTestAll(const btVector3& from, const btVector3& to,
                                               const QueryFilter& filter) const {
  std::vector<QueryHit> hits;
  RayCallback callback(*this, filter, from, to, &hits);
  RayCaster(from, to, callback).Cast(world);
  std::sort(hits.begin(), hits.end(), [](const QueryHit& a, const QueryHit& b) {
    // Equal fractions fall back to the serial, which gives hits at the same distance a fixed
    // order.
    return a.fraction != b.fraction ? a.fraction < b.fraction : a.collider->serial < b.collider->serial;
  });
  return hits;
}

std::optional<QueryHit> PhysicsState::Sweep(const btConvexShape& shape, const btTransform& from,
                                            const btTransform& to, const QueryFilter& filter) const {
  SweepCallback callback(*this, filter);
  world.convexSweepTest(&shape, from, to, callback);
  return callback.hit;
}

// The probe need not be in the world. penetrations may be null; otherwise entries are appended
// without clearing it, in the order Bullet reports them.
std::vector<ColliderState*> PhysicsState::Overlap(btCollisionObject& probe, const QueryFilter& filter,
                                                  std::vector<std::pair<btVector3, float>>* penetrations) {
  OverlapCallback callback(*this, filter, probe, penetrations);
  world.contactTest(&probe, callback);
  std::sort(callback.found.begin(), callback.found.end(),
            [](const ColliderState* a, const ColliderState* b) { return a->serial < b->serial; });
  // found is a member of a local object, so without the move it would be copied on return.
  return std::move(callback.found);
}

}  // namespace engine
