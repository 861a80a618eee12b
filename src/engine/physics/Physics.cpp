/*
 * The public face of a world's physics: it checks and converts arguments, passes the work to
 * PhysicsState and turns Bullet results back into engine types. Ray and sweep queries share one
 * path: normalize the direction, limit the length, build the filter, run the test and convert each
 * hit with HitOf. Queries read the poses held in the physics world, whereas static geometry is
 * collected from the collider components themselves. Ignoring a pair of colliders needs both to be
 * in the physics world, since the pair is kept between their records.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <string>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsState.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

// Guards the per-layer arrays and the bit shifts, which are only defined for 0 to 31.
bool ValidLayer(int layer) {
  return layer >= 0 && layer < Physics::LAYER_COUNT;
}

QueryFilter FilterOf(LayerMask mask, QueryTriggers triggers) {
  QueryFilter filter;
  filter.mask = mask;
  filter.hitTriggers = triggers == QueryTriggers::Collide;
  return filter;
}

// Bullet needs a finite end point, so the default infinite distance becomes 100000; a negative one
// becomes 0, which callers treat as no query.
float QueryLength(float maxDistance) {
  return std::clamp(maxDistance, 0.0f, Physics::MAX_QUERY_DISTANCE);
}

RaycastHit HitOf(const QueryHit& hit, float length) {
  RaycastHit result;
  result.point = FromBullet(hit.point);
  result.normal = FromBullet(hit.normal);
  // The fraction is relative to the limited length, not to the distance asked for: 0.25 of a 20
  // unit ray is 5 units.
  result.distance = hit.fraction * length;
  result.collider = hit.collider->collider;
  result.rigidbody = result.collider->attachedRigidbody();
  // With a rigid body the hit reports the body's transform, which may be a parent of the object
  // that holds the collider.
  result.transform = result.rigidbody ? &result.rigidbody->transform() : &result.collider->transform();
  return result;
}

}  // namespace

Physics::Physics(World& world) : world_(world), state_(std::make_unique<PhysicsState>(*this)) {}

Physics::~Physics() = default;

Vec3 Physics::gravity() const {
  return state_->gravity;
}

void Physics::SetGravity(const Vec3& gravity) {
  state_->SetGravity(gravity);
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  if (!ValidLayer(layerA) || !ValidLayer(layerB)) {
    world_.logger().Write(LogLevel::Warning, "IgnoreLayerCollision: no layer " + std::to_string(layerA) +
                                                 " or " + std::to_string(layerB));
    return;
  }
  state_->IgnoreLayers(layerA, layerB, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) const {
  // Row layerA holds one bit per other layer. Both range checks come first, so a bad layer neither
  // indexes the array nor shifts too far and simply reads as not ignored.
  return ValidLayer(layerA) && ValidLayer(layerB) && (state_->ignoredLayers[layerA] >> layerB & 1u) != 0;
}

void Physics::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
  // Pairs are stored by the records' serial numbers, so a collider without a record cannot be
  // named. Disabling either collider later drops the pair, and it has to be set again after
  // enabling.
  if (!a.state_ || !b.state_) {
    world_.logger().Write(LogLevel::Warning, "IgnoreCollision: " + a.gameObject().name() + " or " +
                                                 b.gameObject().name() + " is not in the physics world");
    return;
  }
  state_->IgnorePair(*a.state_, *b.state_, ignore);
}

bool Physics::GetIgnoreCollision(const Collider& a, const Collider& b) const {
  return a.state_ && b.state_ && state_->IsPairIgnored(*a.state_, *b.state_);
}

void Physics::SetLayerName(int layer, std::string name) {
  if (ValidLayer(layer)) state_->layerNames[layer] = std::move(name);
}

const std::string& Physics::LayerToName(int layer) const {
  // Static, so that the returned reference stays valid after the call.
  static const std::string none;
  return ValidLayer(layer) ? state_->layerNames[layer] : none;
}

int Physics::NameToLayer(std::string_view name) const {
  // Unnamed layers have empty names, so without this check an empty name would find the first of
  // them.
  if (name.empty()) return -1;
  for (int layer = 0; layer < LAYER_COUNT; ++layer) {
    // When two layers share a name, the lowest one wins.
    if (state_->layerNames[layer] == name) return layer;
  }
  return -1;
}

LayerMask Physics::GetMask(std::initializer_list<std::string_view> names) const {
  LayerMask mask;
  // An unknown name gives -1, for which With adds no bit.
  for (std::string_view name : names) mask = mask.With(NameToLayer(name));
  return mask;
}

std::optional<RaycastHit> Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                           LayerMask mask, QueryTriggers triggers) const {
  const Vec3 unit = direction.Normalized();
  const float length = QueryLength(maxDistance);
  // A zero direction gives no ray to test, and a zero length would leave start and end equal.
  if (unit == Vec3::Zero() || length <= 0) return std::nullopt;
  const std::optional<QueryHit> hit =
      state_->RayTest(ToBullet(origin), ToBullet(origin + unit * length), FilterOf(mask, triggers));
  if (!hit) return std::nullopt;
  return HitOf(*hit, length);
}

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance, LayerMask mask,
                                           QueryTriggers triggers) const {
  return Raycast(ray.origin, ray.direction, maxDistance, mask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                            LayerMask mask, QueryTriggers triggers) const {
  std::vector<RaycastHit> result;
  const Vec3 unit = direction.Normalized();
  const float length = QueryLength(maxDistance);
  if (unit == Vec3::Zero() || length <= 0) return result;
  for (const QueryHit& hit :
       state_->RayTestAll(ToBullet(origin), ToBullet(origin + unit * length), FilterOf(mask, triggers))) {
    result.push_back(HitOf(hit, length));
  }
  return result;
}

std::optional<RaycastHit> Physics::Linecast(const Vec3& from, const Vec3& to, LayerMask mask,
                                            QueryTriggers triggers) const {
  // The segment's own length is the limit, so nothing beyond to is hit. Equal end points find
  // nothing, and a segment longer than MAX_QUERY_DISTANCE is cut short.
  return Raycast(from, to - from, Vec3::Distance(from, to), mask, triggers);
}

std::vector<Collider*> Physics::OverlapSphere(const Vec3& center, float radius, LayerMask mask,
                                              QueryTriggers triggers) const {
  // The ball and the probe live on the stack and serve this one test; the probe is not added to
  // the physics world. A negative radius counts as zero.
  btSphereShape ball(std::max(radius, 0.0f));
  btCollisionObject probe;
  probe.setCollisionShape(&ball);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBullet(center)));
  std::vector<Collider*> result;
  for (ColliderState* state : state_->Overlap(probe, FilterOf(mask, triggers)))
    result.push_back(state->collider);
  return result;
}

std::optional<RaycastHit> Physics::SphereCast(const Vec3& origin, float radius, const Vec3& direction,
                                              float maxDistance, LayerMask mask,
                                              QueryTriggers triggers) const {
  // Two equal end points leave an axis of length zero, for which CapsuleCast sweeps a ball.
  return CapsuleCast(origin, origin, radius, direction, maxDistance, mask, triggers);
}

std::optional<RaycastHit> Physics::CapsuleCast(const Vec3& point1, const Vec3& point2, float radius,
                                               const Vec3& direction, float maxDistance, LayerMask mask,
                                               QueryTriggers triggers) const {
  const Vec3 unit = direction.Normalized();
  const float length = QueryLength(maxDistance);
  if (unit == Vec3::Zero() || length <= 0) return std::nullopt;
  const Vec3 axis = point2 - point1;
  const float axisLength = axis.Magnitude();
  btSphereShape ball(std::max(radius, 0.0f));
  // Bullet takes the distance between the cap centres, not the full height: centres 1 apart with
  // radius 0.5 make a capsule 2 units tall.
  btCapsuleShape capsule(std::max(radius, 0.0f), axisLength);
  const btConvexShape& shape = axisLength > 0 ? static_cast<const btConvexShape&>(capsule) : ball;
  // Bullet's capsule lies along its y axis.
  const btQuaternion turn =
      axisLength > 0 ? ToBullet(Quat::FromToRotation(Vec3::Up(), axis)) : btQuaternion::getIdentity();
  // Both shapes are centred on their origin, so the sweep moves the midpoint. The same rotation at
  // both ends keeps the capsule from turning on the way.
  const Vec3 middle = (point1 + point2) * 0.5f;
  const btTransform from(turn, ToBullet(middle));
  const btTransform to(turn, ToBullet(middle + unit * length));
  const std::optional<QueryHit> hit = state_->Sweep(shape, from, to, FilterOf(mask, triggers));
  if (!hit) return std::nullopt;
  return HitOf(*hit, length);
}

void Physics::CollectStaticGeometry(std::vector<Vec3>& vertices, std::vector<int>& triangles,
                                    LayerMask mask) const {
  for (const auto& state : state_->colliders) {
    const Collider& collider = *state->collider;
    // Only enabled colliders have a record in this list. A collider that cannot be attached, such
    // as a mesh, has no body here even below a Rigidbody and therefore counts as static.
    if (collider.isTrigger() || state->body || !mask.Contains(collider.gameObject().layer())) continue;
    collider.AppendGeometry(vertices, triangles);
  }
}

void Physics::SyncTransforms() {
  state_->Sync();
}

void Physics::FixedStep(float dt) {
  state_->Step(dt);
}

}  // namespace engine
