#include "engine/physics/PhysicsState.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RayCaster.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelVehicle.h"

namespace engine {

namespace {

// Bodies slower than this (units and radians per second) for two seconds fall asleep.
constexpr float SLEEP_LINEAR_SPEED = 0.15f;
constexpr float SLEEP_ANGULAR_SPEED = 0.15f;
// Suspension force a wheel may give, per unit of the car's mass.
constexpr float MAX_SUSPENSION_FORCE_PER_MASS = 100.0f;
constexpr float WHEEL_ROLL_INFLUENCE = 0.1f;

const ObjectRole& RoleOf(const btCollisionObject* object) {
  return *static_cast<const ObjectRole*>(object->getUserPointer());
}
const ObjectRole& RoleOf(const btBroadphaseProxy* proxy) {
  return RoleOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
}

// `part` is a lone collider below the object of the character capsule `character`.
bool CarriedByCharacter(const ObjectRole& character, const ObjectRole& part) {
  if (!character.collider || !part.collider || character.body || !character.collider->shape->moving)
    return false;
  return part.collider->collider->transform().IsChildOf(character.collider->collider->transform());
}

// Bullet asks this for every pair of child shapes of compound bodies; each shape knows its collider.
bool ChildPairAllowed(const btCollisionShape* shape0, const btCollisionShape* shape1) {
  auto* a = static_cast<const ColliderState*>(shape0->getUserPointer());
  auto* b = static_cast<const ColliderState*>(shape1->getUserPointer());
  return !a || !b || a->owner->ShouldCollide(*a, *b);
}

// Pairs of lone colliders obey the layer matrix and ignored pairs here; compound parts in ChildPairAllowed.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
  const ObjectRole& a = RoleOf(pair.m_pProxy0);
  const ObjectRole& b = RoleOf(pair.m_pProxy1);
  if (a.collider && b.collider && !a.collider->owner->ShouldCollide(*a.collider, *b.collider)) return;
  btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

// The collider's shape and the pieces it is made of point to the collider's state.
void MarkShapes(ColliderState& state) {
  if (!state.shape) return;
  state.shape->shape->setUserPointer(&state);
  for (const auto& piece : state.shape->pieces) piece->setUserPointer(&state);
}

// Calls visit(shape, pose in the part's frame) for each shape that stands for the part in its body's
// compound: the pieces of a shape made of pieces, else the shape itself. Bullet names only the child
// index of the outermost compound in some results and only the innermost in others, so a body's
// compound holds no compound: each child Bullet names is a shape that knows its collider.
template <class Visit>
void ForEachChild(ColliderShape& shape, Visit visit) {
  if (shape.pieces.empty()) {
    visit(*shape.shape, btTransform::getIdentity());
    return;
  }
  auto& pieces = static_cast<btCompoundShape&>(*shape.shape);
  for (int i = 0; i < pieces.getNumChildShapes(); ++i)
    visit(*pieces.getChildShape(i), pieces.getChildTransform(i));
}

float DampingFromDrag(float drag) {
  return drag > 0 ? 1.0f - std::exp(-drag) : 0.0f;
}

// A tidy copy of whatever a handler needs to know about an event, taken before any handler runs.
struct PendingEvent {
  enum class Kind { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter };
  Kind kind = Kind::TriggerEnter;
  Ref<Collider> a;
  Ref<Collider> b;
  uint64_t serialA = 0;
  uint64_t serialB = 0;
  Rigidbody* bodyA = nullptr;
  Rigidbody* bodyB = nullptr;
  Collision forA;
  Collision forB;
};

// Calls hook on every live, enabled component of the collider's object and of the object holding
// its rigid body.
template <class Hook>
void Deliver(Collider& self, Rigidbody* body, Hook hook) {
  std::vector<Ref<Component>> targets;
  for (const auto& c : self.gameObject().components()) targets.emplace_back(c.get());
  if (body && &body->gameObject() != &self.gameObject()) {
    for (const auto& c : body->gameObject().components()) targets.emplace_back(c.get());
  }
  for (const Ref<Component>& ref : targets) {
    Component* c = ref.Get();
    if (c && !c->IsBeingDestroyed() && c->isActiveAndEnabled()) hook(*c);
  }
}

PendingEvent EventOf(PendingEvent::Kind kind, const ContactRecord& record) {
  PendingEvent event;
  event.kind = kind;
  event.a = record.a->collider;
  event.b = record.b->collider;
  event.serialA = record.serialA;
  event.serialB = record.serialB;
  return event;
}

Collision CollisionFrom(const ColliderState& other) {
  Collision collision;
  collision.collider = other.collider;
  collision.rigidbody = other.body ? other.body->rigidbody : nullptr;
  collision.transform =
      collision.rigidbody ? &collision.rigidbody->transform() : &other.collider->transform();
  collision.gameObject = &other.collider->gameObject();
  return collision;
}

// Keeps the nearest hit, or with `all` every collider's nearest hit in it.
class RayCallback : public btCollisionWorld::RayResultCallback {
 public:
  RayCallback(const PhysicsState& state, const QueryFilter& filter, const btVector3& from,
              const btVector3& to, std::vector<QueryHit>* all)
      : state_(state), filter_(filter), from_(from), to_(to), all_(all) {
    m_flags =
        btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest | btTriangleRaycastCallback::kF_FilterBackfaces;
  }

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const ObjectRole& role = RoleOf(proxy);
    return !role.collider || state_.Accepts(filter_, *role.collider);
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
    const int index = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
    ColliderState* collider = state_.Resolve(result.m_collisionObject, index);
    if (!collider || !state_.Accepts(filter_, *collider)) return m_closestHitFraction;
    btVector3 normal = normalInWorldSpace ? result.m_hitNormalLocal
                                          : result.m_collisionObject->getWorldTransform().getBasis() *
                                                result.m_hitNormalLocal;
    if (normal.length2() > 0) normal.normalize();
    const QueryHit hit{collider, result.m_hitFraction, from_.lerp(to_, result.m_hitFraction), normal};
    m_collisionObject = result.m_collisionObject;
    if (!all_) {
      m_closestHitFraction = result.m_hitFraction;
      nearest = hit;
      return m_closestHitFraction;
    }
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
    if (result.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
    const int index = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
    ColliderState* collider = state_.Resolve(result.m_hitCollisionObject, index);
    if (!collider || !state_.Accepts(filter_, *collider)) return m_closestHitFraction;
    btVector3 normal = normalInWorldSpace ? result.m_hitNormalLocal
                                          : result.m_hitCollisionObject->getWorldTransform().getBasis() *
                                                result.m_hitNormalLocal;
    if (normal.length2() > 0) normal.normalize();
    m_closestHitFraction = result.m_hitFraction;
    hit = QueryHit{collider, result.m_hitFraction, result.m_hitPointLocal, normal};
    return m_closestHitFraction;
  }

  std::optional<QueryHit> hit;

 private:
  const PhysicsState& state_;
  const QueryFilter& filter_;
};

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
    if (point.getDistance() > 0) return 0;
    const bool probeFirst = wrap0->getCollisionObject() == &probe_;
    ColliderState* collider = probeFirst ? state_.Resolve(wrap1->getCollisionObject(), index1)
                                         : state_.Resolve(wrap0->getCollisionObject(), index0);
    if (!collider || !state_.Accepts(filter_, *collider)) return 0;
    if (std::find(found.begin(), found.end(), collider) == found.end()) found.push_back(collider);
    if (penetrations_ && point.getDistance() < 0) {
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

// A wheel's ray: solid colliders that the vehicle's layer collides with, never the vehicle itself.
class VehicleRaycaster : public btVehicleRaycaster {
 public:
  VehicleRaycaster(const PhysicsState& state, const WheelVehicle& vehicle)
      : state_(state), vehicle_(vehicle) {}

  void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
    QueryFilter filter;
    filter.mask = LayerMask(~state_.ignoredLayers[vehicle_.gameObject().layer()]);
    filter.hitTriggers = false;
    filter.ignoredRoot = &vehicle_.transform();
    const std::optional<QueryHit> hit = state_.RayTest(from, to, filter);
    if (!hit) return nullptr;
    result.m_hitPointInWorld = hit->point;
    result.m_hitNormalInWorld = hit->normal;
    result.m_distFraction = hit->fraction;
    return hit->collider;
  }

 private:
  const PhysicsState& state_;
  const WheelVehicle& vehicle_;
};

class ForgetCallback : public btOverlapCallback {
 public:
  ForgetCallback(btOverlappingPairCache& cache, btDispatcher& dispatcher, const btCollisionObject* only)
      : cache_(cache), dispatcher_(dispatcher), only_(only) {}
  bool processOverlap(btBroadphasePair& pair) override {
    if (!only_ || pair.m_pProxy0->m_clientObject == only_ || pair.m_pProxy1->m_clientObject == only_) {
      cache_.cleanOverlappingPair(pair, &dispatcher_);
    }
    return false;
  }

 private:
  btOverlappingPairCache& cache_;
  btDispatcher& dispatcher_;
  const btCollisionObject* only_;
};

}  // namespace

bool PhysicsState::PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0,
                                                       btBroadphaseProxy* proxy1) const {
  const ObjectRole& a = RoleOf(proxy0);
  const ObjectRole& b = RoleOf(proxy1);
  if (a.body && a.body == b.body) return false;  // parts and triggers of one rigid body
  if (a.dynamic || b.dynamic) return true;
  // Nothing moves the others; only triggers care about them meeting.
  if (!(a.trigger || b.trigger) || !(a.moving || b.moving)) return false;
  // A character never meets the colliders it carries (its hit boxes overlap it all the time).
  return !CarriedByCharacter(a, b) && !CarriedByCharacter(b, a);
}

PhysicsState::PhysicsState(Physics& physics) : physics(physics) {
  // Bullet keeps this callback in one global; it is the same function for every world and finds the
  // world through the shapes.
  gCompoundChildShapePairCallback = ChildPairAllowed;
  dispatcher.setNearCallback(NearCallback);
  world.getPairCache()->setOverlapFilterCallback(&pairFilter_);
  world.setForceUpdateAllAabbs(false);  // objects that move get their boxes updated as they move
  world.setGravity(ToBullet(gravity));
  layerNames[0] = "Default";
}

PhysicsState::~PhysicsState() {
  for (auto& vehicle : vehicles) {
    if (vehicle->raycastVehicle) world.removeAction(vehicle->raycastVehicle.get());
    vehicle->vehicle->state_ = nullptr;
  }
  for (auto& body : bodies) {
    if (body->inWorld) world.removeRigidBody(body->body.get());
    body->rigidbody->state_ = nullptr;
  }
  for (auto& collider : colliders) {
    if (collider->object) world.removeCollisionObject(collider->object.get());
    collider->collider->state_ = nullptr;
  }
}

// ---- poses ----

btTransform PhysicsState::ColliderFrame(const ColliderState& state) const {
  const Transform& t = state.collider->transform();
  const Quat rotation = t.rotation();
  btTransform frame;
  frame.setOrigin(ToBullet(t.position() + rotation * state.shape->offset));
  frame.setRotation(state.shape->upright ? btQuaternion::getIdentity() : ToBullet(rotation));
  return frame;
}

btTransform PhysicsState::BodyFrame(const BodyState& body) const {
  const Transform& t = body.rigidbody->transform();
  const Quat rotation = t.rotation();
  return btTransform(ToBullet(rotation), ToBullet(t.position() + rotation * body.comOffset));
}

// ---- colliders ----

BodyState* PhysicsState::FindBody(const Collider& collider) const {
  for (const Transform* t = &collider.transform(); t; t = t->parent()) {
    if (auto* rigidbody = t->gameObject().GetComponent<Rigidbody>(); rigidbody && rigidbody->state_) {
      return rigidbody->state_;
    }
  }
  return nullptr;
}

void PhysicsState::AddCollider(Collider& collider) {
  if (collider.state_) return;
  auto state = std::make_unique<ColliderState>();
  state->owner = this;
  state->collider = &collider;
  state->serial = nextSerial++;
  Transform& t = collider.transform();
  state->changeCount = t.changeCount();
  state->root = &t.root();
  state->scale = t.lossyScale();
  state->layer = collider.gameObject().layer();
  state->shape = collider.CreateShape(state->scale);
  MarkShapes(*state);
  collider.state_ = state.get();
  colliders.push_back(std::move(state));
  Attach(*collider.state_, true);
}

void PhysicsState::Attach(ColliderState& state, bool refreshBody) {
  if (!state.shape) return;
  Collider& collider = *state.collider;
  BodyState* body = state.shape->attachable ? FindBody(collider) : nullptr;
  state.body = body;
  if (body && !collider.isTrigger()) {
    auto at =
        std::lower_bound(body->parts.begin(), body->parts.end(), state.serial,
                         [](const ColliderState* part, uint64_t serial) { return part->serial < serial; });
    body->parts.insert(at, &state);
    state.inCompound = true;
    if (refreshBody) RefreshBody(*body);
    return;
  }
  state.role = ObjectRole{&state, body, false, body != nullptr || state.shape->moving, collider.isTrigger()};
  auto object = std::make_unique<btCollisionObject>();
  object->setCollisionShape(state.shape->shape.get());
  object->setWorldTransform(ColliderFrame(state));
  object->setUserPointer(&state.role);
  int flags = object->getCollisionFlags();
  flags |= state.role.moving ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  if (collider.isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  object->setCollisionFlags(flags);
  object->forceActivationState(state.role.moving ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  world.addCollisionObject(object.get());
  state.object = std::move(object);
}

void PhysicsState::Detach(ColliderState& state, bool refreshBody) {
  if (state.object) {
    world.removeCollisionObject(state.object.get());
    state.object.reset();
  }
  BodyState* body = state.body;
  state.body = nullptr;
  if (state.inCompound) {
    state.inCompound = false;
    std::erase(body->parts, &state);
    if (refreshBody) RefreshBody(*body);
  }
}

void PhysicsState::RebuildCollider(ColliderState& state) {
  Detach(state, true);
  Transform& t = state.collider->transform();
  state.changeCount = t.changeCount();
  state.root = &t.root();
  state.scale = t.lossyScale();
  state.shape = state.collider->CreateShape(state.scale);
  MarkShapes(state);
  Attach(state, true);
}

void PhysicsState::RemoveCollider(Collider& collider) {
  ColliderState* state = collider.state_;
  if (!state) return;
  Rigidbody* body = state->body ? state->body->rigidbody : nullptr;
  Detach(*state, true);
  collider.state_ = nullptr;
  const uint64_t serial = state->serial;
  std::erase_if(ignoredPairs,
                [&](const auto& pair) { return pair.first == serial || pair.second == serial; });
  auto involves = [&](const ContactRecord& r) { return r.serialA == serial || r.serialB == serial; };
  std::erase_if(touchingPairs, involves);
  // The other side of each overlap, taken before this side's state goes away.
  struct OtherSide {
    Ref<Collider> collider;
    uint64_t serial;
  };
  std::vector<OtherSide> ended;
  for (const ContactRecord& r : triggerPairs) {
    if (!involves(r)) continue;
    ColliderState* other = r.serialA == serial ? r.b : r.a;
    ended.push_back({Ref<Collider>(other->collider), other->serial});
  }
  std::erase_if(triggerPairs, involves);
  auto owned =
      std::find_if(colliders.begin(), colliders.end(), [&](const auto& c) { return c.get() == state; });
  colliders.erase(owned);

  // The other side of each overlap still hears of its end (and so does this side, if it is merely disabled).
  // A listener may remove further colliders, so each side is looked up again before it hears anything.
  for (const OtherSide& other : ended) {
    if (!StillRegistered(other.collider, other.serial)) continue;
    ColliderState* otherState = other.collider->state_;
    Rigidbody* otherBody = otherState->body ? otherState->body->rigidbody : nullptr;
    Deliver(*other.collider, otherBody, [&](Component& c) { c.OnTriggerExit(collider); });
    if (StillRegistered(other.collider, other.serial)) {
      Deliver(collider, body, [&](Component& c) { c.OnTriggerExit(*other.collider); });
    }
  }
}

// ---- rigid bodies ----

void PhysicsState::AddBody(Rigidbody& rigidbody) {
  if (rigidbody.state_) return;
  auto owned = std::make_unique<BodyState>();
  BodyState& body = *owned;
  body.rigidbody = &rigidbody;
  btRigidBody::btRigidBodyConstructionInfo info(rigidbody.mass_, nullptr, &body.empty);
  body.body = std::make_unique<btRigidBody>(info);
  body.body->setLinearVelocity(ToBullet(rigidbody.velocity_));
  body.body->setAngularVelocity(ToBullet(rigidbody.angularVelocity_));
  rigidbody.state_ = &body;
  bodies.push_back(std::move(owned));

  // Colliders below that now belong to this body move into it.
  for (Collider* collider : rigidbody.gameObject().GetComponentsInChildren<Collider>()) {
    ColliderState* state = collider->state_;
    if (!state || !state->shape || !state->shape->attachable || state->body == &body) continue;
    if (FindBody(*collider) != &body) continue;
    Detach(*state, true);
    Attach(*state, false);
  }
  RefreshBody(body);
}

void PhysicsState::RemoveBody(Rigidbody& rigidbody) {
  BodyState* body = rigidbody.state_;
  if (!body) return;
  rigidbody.velocity_ = FromBullet(body->body->getLinearVelocity());
  rigidbody.angularVelocity_ = FromBullet(body->body->getAngularVelocity());
  rigidbody.state_ = nullptr;
  for (auto& vehicle : vehicles) {
    if (vehicle->body != body) continue;
    world.removeAction(vehicle->raycastVehicle.get());
    vehicle->raycastVehicle.reset();
    vehicle->body = nullptr;
  }
  if (body->inWorld) world.removeRigidBody(body->body.get());
  body->inWorld = false;

  // Its colliders fall back to a body further up, or become static; those on their way out wait for
  // their own removal.
  std::vector<ColliderState*> attached;
  for (auto& state : colliders) {
    if (state->body == body) attached.push_back(state.get());
  }
  for (ColliderState* state : attached) {
    Detach(*state, false);
    if (state->collider->isActiveAndEnabled() && !state->collider->IsBeingDestroyed()) Attach(*state, true);
  }
  std::erase_if(bodies, [&](const auto& b) { return b.get() == body; });
}

void PhysicsState::RefreshBody(BodyState& body) {
  btRigidBody& rb = *body.body;
  if (body.inWorld) world.removeRigidBody(&rb);
  body.inWorld = false;
  const Rigidbody& settings = *body.rigidbody;
  const Transform& t = settings.transform();
  const Vec3 position = t.position();
  const Quat inverse = Quat::Inverse(t.rotation());

  // Each part's pose and share of the volume, in the object's rotated frame.
  std::vector<btTransform> frames;
  std::vector<float> volumes;
  float totalVolume = 0;
  Vec3 weighted;
  for (ColliderState* part : body.parts) {
    const btTransform world = ColliderFrame(*part);
    const btTransform local(ToBullet(inverse) * world.getRotation(),
                            ToBullet(inverse * (FromBullet(world.getOrigin()) - position)));
    btVector3 min, max;
    part->shape->shape->getAabb(btTransform::getIdentity(), min, max);
    const btVector3 size = max - min;
    const float volume = std::max(size.x() * size.y() * size.z(), 1e-9f);
    frames.push_back(local);
    volumes.push_back(volume);
    totalVolume += volume;
    weighted += FromBullet(local.getOrigin()) * volume;
  }
  if (settings.centerOfMass_) {
    body.comOffset = Vec3::Scale(*settings.centerOfMass_, t.lossyScale());
  } else {
    body.comOffset = totalVolume > 0 ? weighted / totalVolume : Vec3::Zero();
  }

  while (body.compound.getNumChildShapes() > 0)
    body.compound.removeChildShapeByIndex(body.compound.getNumChildShapes() - 1);
  const float mass = settings.mass_;
  btVector3 inertia(0, 0, 0);
  for (size_t i = 0; i < body.parts.size(); ++i) {
    btTransform local = frames[i];
    local.setOrigin(local.getOrigin() - ToBullet(body.comOffset));
    ForEachChild(*body.parts[i]->shape, [&](btCollisionShape& child, const btTransform& pose) {
      body.compound.addChildShape(local * pose, &child);
    });
    btCollisionShape* shape = body.parts[i]->shape->shape.get();
    // The part's inertia turned into the body's axes, moved to the centre of mass.
    const float partMass = mass * volumes[i] / totalVolume;
    btVector3 own;
    shape->calculateLocalInertia(partMass, own);
    const btMatrix3x3 turn(local.getRotation());
    const btVector3 d = local.getOrigin();
    for (int axis = 0; axis < 3; ++axis) {
      const btVector3 row = turn.getRow(axis);
      inertia[axis] += row.x() * row.x() * own.x() + row.y() * row.y() * own.y() +
                       row.z() * row.z() * own.z() + partMass * (d.length2() - d[axis] * d[axis]);
    }
  }
  if (body.parts.empty()) inertia = btVector3(mass, mass, mass) / 6.0f;  // as a unit cube
  rb.setCollisionShape(body.parts.empty() ? static_cast<btCollisionShape*>(&body.empty) : &body.compound);

  const bool kinematic = settings.isKinematic_;
  body.role = ObjectRole{nullptr, &body, !kinematic, true, false};
  rb.setUserPointer(&body.role);
  rb.setMassProps(kinematic ? 0.0f : mass, kinematic ? btVector3(0, 0, 0) : inertia);
  int flags = rb.getCollisionFlags() &
              ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
  if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  rb.setCollisionFlags(flags);
  rb.updateInertiaTensor();
  rb.setDamping(DampingFromDrag(settings.drag_), DampingFromDrag(settings.angularDrag_));
  const RigidbodyConstraints c = settings.constraints_;
  auto free = [&](RigidbodyConstraints flag) { return HasAny(c, flag) ? 0.0f : 1.0f; };
  rb.setLinearFactor(btVector3(free(RigidbodyConstraints::FreezePositionX),
                               free(RigidbodyConstraints::FreezePositionY),
                               free(RigidbodyConstraints::FreezePositionZ)));
  rb.setAngularFactor(btVector3(free(RigidbodyConstraints::FreezeRotationX),
                                free(RigidbodyConstraints::FreezeRotationY),
                                free(RigidbodyConstraints::FreezeRotationZ)));
  const bool falls = settings.useGravity_ && !kinematic;
  rb.setFlags(falls ? rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY : rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  rb.setGravity(falls ? ToBullet(gravity) : btVector3(0, 0, 0));
  rb.setSleepingThresholds(SLEEP_LINEAR_SPEED, SLEEP_ANGULAR_SPEED);

  const btTransform frame = BodyFrame(body);
  rb.setWorldTransform(frame);
  rb.setInterpolationWorldTransform(frame);
  body.lastPose = frame;
  body.changeCount = t.changeCount();
  world.addRigidBody(&rb);
  body.inWorld = true;
  rb.forceActivationState(kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
  rb.setDeactivationTime(0);
}

// ---- vehicles ----

void PhysicsState::AddVehicle(WheelVehicle& vehicle) {
  if (vehicle.state_) return;
  auto state = std::make_unique<VehicleState>();
  state->vehicle = &vehicle;
  vehicle.state_ = state.get();
  vehicles.push_back(std::move(state));
}

void PhysicsState::RemoveVehicle(WheelVehicle& vehicle) {
  VehicleState* state = vehicle.state_;
  if (!state) return;
  if (state->raycastVehicle) world.removeAction(state->raycastVehicle.get());
  vehicle.state_ = nullptr;
  std::erase_if(vehicles, [&](const auto& v) { return v.get() == state; });
}

void PhysicsState::PrepareVehicles(float dt) {
  for (auto& owned : vehicles) {
    VehicleState& state = *owned;
    WheelVehicle& vehicle = *state.vehicle;
    Rigidbody* rigidbody = vehicle.GetComponent<Rigidbody>();
    BodyState* body = rigidbody ? rigidbody->state_ : nullptr;
    if (body != state.body) {
      if (state.raycastVehicle) world.removeAction(state.raycastVehicle.get());
      state.raycastVehicle.reset();
      state.body = body;
      if (body) {
        state.raycaster = std::make_unique<VehicleRaycaster>(*this, vehicle);
        state.raycastVehicle =
            std::make_unique<btRaycastVehicle>(state.tuning, body->body.get(), state.raycaster.get());
        state.raycastVehicle->setCoordinateSystem(0, 1, 2);  // x right, y up, z forward
        world.addAction(state.raycastVehicle.get());
      }
    }
    if (!state.raycastVehicle) continue;
    btRaycastVehicle& car = *state.raycastVehicle;
    const Vec3 scale = rigidbody->transform().lossyScale();
    while (car.getNumWheels() < vehicle.wheelCount()) {
      const WheelSettings& s = vehicle.wheels_[car.getNumWheels()];
      btWheelInfo& wheel = car.addWheel(btVector3(0, 0, 0), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                        s.suspensionRestLength, s.radius, state.tuning, s.steered);
      wheel.m_suspensionStiffness = s.suspensionStiffness;
      wheel.m_wheelsDampingCompression = s.suspensionDamping;
      wheel.m_wheelsDampingRelaxation = s.suspensionDamping;
      wheel.m_frictionSlip = s.friction;
      wheel.m_rollInfluence = WHEEL_ROLL_INFLUENCE;
    }
    int driven = 0;
    for (const WheelSettings& s : vehicle.wheels_) driven += s.driven ? 1 : 0;
    const float engine =
        driven > 0 ? vehicle.throttle_ * vehicle.maxMotorForce_ / static_cast<float>(driven) : 0.0f;
    for (int i = 0; i < car.getNumWheels(); ++i) {
      const WheelSettings& s = vehicle.wheels_[i];
      btWheelInfo& wheel = car.getWheelInfo(i);
      // Mounts are given from the object's origin; the body's frame sits at its centre of mass.
      wheel.m_chassisConnectionPointCS = ToBullet(Vec3::Scale(s.position, scale) - body->comOffset);
      wheel.m_maxSuspensionForce = MAX_SUSPENSION_FORCE_PER_MASS * rigidbody->mass_;
      car.applyEngineForce(s.driven ? engine : 0.0f, i);
      float brake = vehicle.brake_ * vehicle.maxBrakeForce_;
      if (vehicle.handBrake_ && !s.steered) brake = vehicle.maxBrakeForce_;
      car.setBrake(brake * dt, i);  // Bullet takes the brake as an impulse per step
      car.setSteeringValue(s.steered ? vehicle.steering_ * vehicle.maxSteeringAngle_ * Mathf::DEG2RAD : 0.0f,
                           i);
    }
    if (vehicle.throttle_ != 0 || vehicle.steering_ != 0) body->body->activate(true);
  }
}

// ---- rules ----

void PhysicsState::SetGravity(const Vec3& value) {
  gravity = value;
  world.setGravity(ToBullet(value));
  for (auto& body : bodies) {
    if (body->rigidbody->useGravity_ && !body->rigidbody->isKinematic_)
      body->body->setGravity(ToBullet(value));
  }
}

bool PhysicsState::ShouldCollide(const ColliderState& a, const ColliderState& b) const {
  if ((ignoredLayers[a.layer] >> b.layer & 1u) != 0) return false;
  return ignoredPairs.empty() || !IsPairIgnored(a, b);
}

bool PhysicsState::IsPairIgnored(const ColliderState& a, const ColliderState& b) const {
  return ignoredPairs.count(std::minmax(a.serial, b.serial)) > 0;
}

void PhysicsState::IgnorePair(ColliderState& a, ColliderState& b, bool ignore) {
  if (ignore) {
    ignoredPairs.insert(std::minmax(a.serial, b.serial));
  } else {
    ignoredPairs.erase(std::minmax(a.serial, b.serial));
  }
  for (const ColliderState* s : {&a, &b}) {
    const btCollisionObject* object = s->object       ? s->object.get()
                                      : s->inCompound ? s->body->body.get()
                                                      : nullptr;
    if (object) ForgetContacts(object);
  }
}

void PhysicsState::IgnoreLayers(int a, int b, bool ignore) {
  if (ignore) {
    ignoredLayers[a] |= 1u << b;
    ignoredLayers[b] |= 1u << a;
  } else {
    ignoredLayers[a] &= ~(1u << b);
    ignoredLayers[b] &= ~(1u << a);
  }
  ForgetContacts();
}

void PhysicsState::ForgetContacts(const btCollisionObject* object) {
  ForgetCallback forget(*world.getPairCache(), dispatcher, object);
  world.getPairCache()->processAllOverlappingPairs(&forget, &dispatcher);
}

// ---- stepping ----

void PhysicsState::Sync() {
  for (size_t i = 0; i < colliders.size(); ++i) {
    ColliderState& state = *colliders[i];
    Collider& collider = *state.collider;
    if (const int layer = collider.gameObject().layer(); layer != state.layer) {
      state.layer = layer;
      if (state.object) ForgetContacts(state.object.get());
      if (state.inCompound) ForgetContacts(state.body->body.get());
    }
    Transform& t = collider.transform();
    if (t.changeCount() == state.changeCount) continue;
    state.changeCount = t.changeCount();
    if (!state.shape) continue;
    if (&t.root() != state.root) {
      state.root = &t.root();
      if ((state.shape->attachable ? FindBody(collider) : nullptr) != state.body) {
        Detach(state, true);
        Attach(state, true);
        continue;
      }
    }
    if (!(t.lossyScale() == state.scale)) {
      RebuildCollider(state);
    } else if (state.object) {
      state.object->setWorldTransform(ColliderFrame(state));
      world.updateSingleAabb(state.object.get());
    } else if (state.inCompound) {
      state.body->partsMoved = true;
    }
  }
  for (auto& owned : bodies) {
    BodyState& body = *owned;
    const Transform& t = body.rigidbody->transform();
    const bool teleported = t.changeCount() != body.changeCount;
    if (!teleported && !body.partsMoved) continue;
    body.changeCount = t.changeCount();
    body.partsMoved = false;
    btRigidBody& rb = *body.body;
    const btTransform frame = BodyFrame(body);
    if (teleported) {
      // A kinematic body keeps its last pose as the start of this move, so that it gets a velocity.
      if (body.rigidbody->isKinematic_) {
        rb.setWorldTransform(frame);
      } else {
        rb.setCenterOfMassTransform(frame);
      }
      body.lastPose = frame;
      rb.activate(true);
    }
    const int children = body.compound.getNumChildShapes();
    int child = 0;
    for (ColliderState* part : body.parts) {
      const btTransform local = frame.inverseTimes(ColliderFrame(*part));
      ForEachChild(*part->shape, [&](btCollisionShape&, const btTransform& pose) {
        if (child >= children) return;
        ++child;
        body.compound.updateChildTransform(child - 1, local * pose, child == children);
      });
    }
    if (body.inWorld) world.updateSingleAabb(&rb);
  }
}

void PhysicsState::Step(float dt) {
  Sync();
  for (auto& owned : bodies) {
    BodyState& body = *owned;
    if (!body.targetPosition && !body.targetRotation) continue;
    Transform& t = body.rigidbody->transform();
    t.SetPositionAndRotation(body.targetPosition.value_or(t.position()),
                             body.targetRotation.value_or(t.rotation()));
    body.targetPosition.reset();
    body.targetRotation.reset();
    const btTransform frame = BodyFrame(body);
    if (body.rigidbody->isKinematic_) {
      body.body->setWorldTransform(frame);
    } else {
      body.body->setCenterOfMassTransform(frame);
    }
    body.lastPose = frame;
    body.changeCount = t.changeCount();
    for (ColliderState* part : body.parts) part->changeCount = part->collider->transform().changeCount();
    body.body->activate(true);
    if (body.inWorld) world.updateSingleAabb(body.body.get());
  }
  PrepareVehicles(dt);
  for (auto& body : bodies) body->velocityBeforeStep = body->body->getLinearVelocity();
  world.stepSimulation(dt, 0, dt);
  WriteBack();
  Report();
}

void PhysicsState::WriteBack() {
  for (auto& owned : bodies) {
    BodyState& body = *owned;
    if (!body.inWorld || body.rigidbody->isKinematic_) continue;
    const btTransform& pose = body.body->getWorldTransform();
    if (pose == body.lastPose) continue;
    body.lastPose = pose;
    Transform& t = body.rigidbody->transform();
    const Quat rotation = FromBullet(pose.getRotation());
    t.SetPositionAndRotation(FromBullet(pose.getOrigin()) - rotation * body.comOffset, rotation);
    body.changeCount = t.changeCount();
    for (ColliderState* part : body.parts) part->changeCount = part->collider->transform().changeCount();
  }
}

Vec3 PhysicsState::VelocityOf(const ColliderState& state) const {
  if (state.body) return FromBullet(state.body->velocityBeforeStep);
  if (auto* character = dynamic_cast<const CharacterController*>(state.collider))
    return character->velocity();
  return Vec3::Zero();
}

bool PhysicsState::StillRegistered(const Ref<Collider>& collider, uint64_t serial) {
  const Collider* c = collider.Get();
  return c && c->state_ && c->state_->serial == serial;
}

void PhysicsState::Report() {
  // One entry per manifold: all points of a manifold come from the same pair of parts.
  struct Touch {
    ContactRecord record;
    bool trigger;
    const btPersistentManifold* manifold;
    bool aIsBody0;
  };
  std::vector<Touch> touches;
  const int manifolds = dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
    const int points = manifold->getNumContacts();
    if (points == 0) continue;
    const btManifoldPoint& first = manifold->getContactPoint(0);
    ColliderState* c0 = Resolve(manifold->getBody0(), first.m_index0);
    ColliderState* c1 = Resolve(manifold->getBody1(), first.m_index1);
    if (!c0 || !c1 || c0 == c1) continue;
    const bool trigger = c0->collider->isTrigger() || c1->collider->isTrigger();
    // A trigger counts only what really overlaps it, not what merely comes near.
    bool overlapping = !trigger;
    for (int j = 0; j < points && !overlapping; ++j)
      overlapping = manifold->getContactPoint(j).getDistance() <= 0;
    if (!overlapping) continue;
    const bool inOrder = c0->serial < c1->serial;
    ColliderState* a = inOrder ? c0 : c1;
    ColliderState* b = inOrder ? c1 : c0;
    touches.push_back({ContactRecord{a->serial, b->serial, a, b}, trigger, manifold, inOrder});
  }
  std::stable_sort(touches.begin(), touches.end(),
                   [](const Touch& x, const Touch& y) { return x.record < y.record; });

  std::vector<ContactRecord> triggersNow;
  std::vector<ContactRecord> touchingNow;
  std::vector<PendingEvent> events;
  for (size_t i = 0; i < touches.size();) {
    size_t end = i;
    while (end < touches.size() && touches[end].record.SamePair(touches[i].record)) ++end;
    const ContactRecord& record = touches[i].record;
    if (touches[i].trigger) {
      triggersNow.push_back(record);
    } else {
      touchingNow.push_back(record);
      if (!std::binary_search(touchingPairs.begin(), touchingPairs.end(), record)) {
        PendingEvent event = EventOf(PendingEvent::Kind::CollisionEnter, record);
        event.forA = CollisionFrom(*record.b);
        event.forB = CollisionFrom(*record.a);
        const Vec3 va = VelocityOf(*record.a);
        const Vec3 vb = VelocityOf(*record.b);
        event.forA.relativeVelocity = vb - va;
        event.forB.relativeVelocity = va - vb;
        for (size_t k = i; k < end; ++k) {
          const btPersistentManifold& manifold = *touches[k].manifold;
          for (int j = 0; j < manifold.getNumContacts(); ++j) {
            const btManifoldPoint& p = manifold.getContactPoint(j);
            const Vec3 at = FromBullet((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f);
            // Bullet's normal points from its second object towards its first.
            const Vec3 towardsA = FromBullet(touches[k].aIsBody0 ? p.m_normalWorldOnB : -p.m_normalWorldOnB);
            event.forA.contacts.push_back(
                {at, towardsA, p.getDistance(), record.a->collider, record.b->collider});
            event.forB.contacts.push_back(
                {at, -towardsA, p.getDistance(), record.b->collider, record.a->collider});
          }
        }
        events.push_back(std::move(event));
      }
    }
    i = end;
  }

  // Trigger overlaps that began, went on or ended, in pair order.
  std::vector<PendingEvent> triggerEvents;
  size_t oldIndex = 0;
  size_t newIndex = 0;
  while (oldIndex < triggerPairs.size() || newIndex < triggersNow.size()) {
    using Kind = PendingEvent::Kind;
    Kind kind;
    ContactRecord record;
    if (newIndex == triggersNow.size() ||
        (oldIndex < triggerPairs.size() && triggerPairs[oldIndex] < triggersNow[newIndex])) {
      kind = Kind::TriggerExit;
      record = triggerPairs[oldIndex++];
    } else if (oldIndex == triggerPairs.size() || triggersNow[newIndex] < triggerPairs[oldIndex]) {
      kind = Kind::TriggerEnter;
      record = triggersNow[newIndex++];
    } else {
      kind = Kind::TriggerStay;
      record = triggersNow[newIndex++];
      ++oldIndex;
    }
    triggerEvents.push_back(EventOf(kind, record));
  }
  triggerPairs = std::move(triggersNow);
  touchingPairs = std::move(touchingNow);
  events.insert(events.begin(), std::make_move_iterator(triggerEvents.begin()),
                std::make_move_iterator(triggerEvents.end()));

  for (PendingEvent& event : events) {
    event.bodyA = event.a ? event.a->attachedRigidbody() : nullptr;
    event.bodyB = event.b ? event.b->attachedRigidbody() : nullptr;
  }
  for (PendingEvent& event : events) {
    for (int side = 0; side < 2; ++side) {
      if (!StillRegistered(event.a, event.serialA) || !StillRegistered(event.b, event.serialB)) break;
      Collider& self = side == 0 ? *event.a : *event.b;
      Collider& other = side == 0 ? *event.b : *event.a;
      Rigidbody* body = side == 0 ? event.bodyA : event.bodyB;
      switch (event.kind) {
        case PendingEvent::Kind::TriggerEnter:
          Deliver(self, body, [&](Component& c) { c.OnTriggerEnter(other); });
          break;
        case PendingEvent::Kind::TriggerStay:
          Deliver(self, body, [&](Component& c) { c.OnTriggerStay(other); });
          break;
        case PendingEvent::Kind::TriggerExit:
          Deliver(self, body, [&](Component& c) { c.OnTriggerExit(other); });
          break;
        case PendingEvent::Kind::CollisionEnter:
          Deliver(self, body, [&](Component& c) { c.OnCollisionEnter(side == 0 ? event.forA : event.forB); });
          break;
      }
    }
  }
}

// ---- queries ----

bool PhysicsState::Accepts(const QueryFilter& filter, const ColliderState& collider) const {
  if (!filter.mask.Contains(collider.layer)) return false;
  if (!filter.hitTriggers && collider.collider->isTrigger()) return false;
  if (filter.ignoreDynamicBodies && collider.body && collider.body->role.dynamic) return false;
  if (filter.ignoredRoot && collider.collider->transform().IsChildOf(*filter.ignoredRoot)) return false;
  return !filter.mover || ShouldCollide(*filter.mover, collider);
}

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

std::vector<ColliderState*> PhysicsState::Overlap(btCollisionObject& probe, const QueryFilter& filter,
                                                  std::vector<std::pair<btVector3, float>>* penetrations) {
  OverlapCallback callback(*this, filter, probe, penetrations);
  world.contactTest(&probe, callback);
  std::sort(callback.found.begin(), callback.found.end(),
            [](const ColliderState* a, const ColliderState* b) { return a->serial < b->serial; });
  return std::move(callback.found);
}

}  // namespace engine
