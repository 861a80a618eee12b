/*
 * Sets up which pairs may meet, carries poses between Transforms and Bullet, and runs the step.
 * Step brings Transform changes in through Sync, applies requested targets, advances the world,
 * copies the results out with WriteBack and lets Report raise events. Changes are recognised by
 * the Transform's change count, so code here that moves a Transform must store the new count, or
 * the next Sync takes the move for a teleport. Pairs are judged by PairFilter in the broadphase,
 * by NearCallback for lone colliders and by ChildPairAllowed for compound parts.
 */
#include "engine/physics/PhysicsState.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelVehicle.h"

namespace engine {

namespace {

// `part` is a lone collider below the object of the character capsule `character`.
bool CarriedByCharacter(const ObjectRole& character, const ObjectRole& part) {
  if (!character.collider || !part.collider || character.body || !character.collider->shape->moving)
    return false;
  return part.collider->collider->transform().IsChildOf(character.collider->collider->transform());
}

// A trigger that waits only for what moves, and a static collider.
bool BlindToStatic(const ObjectRole& trigger, const ObjectRole& other) {
  return trigger.trigger && trigger.collider && !trigger.collider->collider->meetsStatic() && !other.moving;
}

// Bullet asks this for every pair of child shapes of compound bodies; each shape knows its collider.
bool ChildPairAllowed(const btCollisionShape* shape0, const btCollisionShape* shape1) {
  auto* a = static_cast<const ColliderState*>(shape0->getUserPointer());
  auto* b = static_cast<const ColliderState*>(shape1->getUserPointer());
  // A shape without a collider behind it is not held back. The world is reached through owner,
  // because the callback is shared by every world.
  return !a || !b || a->owner->ShouldCollide(*a, *b);
}

// Pairs of lone colliders obey the layer matrix, ignored pairs and triggers blind to static colliders
// here; compound parts in ChildPairAllowed.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
  const ObjectRole& a = RoleOf(pair.m_pProxy0);
  const ObjectRole& b = RoleOf(pair.m_pProxy1);
  // A compound body has no collider in its role, so it passes this test and its parts are judged
  // later, pair by pair.
  if (a.collider && b.collider && !a.collider->owner->ShouldCollide(*a.collider, *b.collider)) return;
  if (BlindToStatic(a, b) || BlindToStatic(b, a)) return;
  btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

// Cleans the pairs that involve `only`, or every pair when it is null. Cleaning frees a pair's
// collision algorithm together with its cached contacts, so the next step asks the filters again.
class ForgetCallback : public btOverlapCallback {
 public:
  ForgetCallback(btOverlappingPairCache& cache, btDispatcher& dispatcher, const btCollisionObject* only)
      : cache_(cache), dispatcher_(dispatcher), only_(only) {}
  bool processOverlap(btBroadphasePair& pair) override {
    if (!only_ || pair.m_pProxy0->m_clientObject == only_ || pair.m_pProxy1->m_clientObject == only_) {
      cache_.cleanOverlappingPair(pair, &dispatcher_);
    }
    // Returning true would make Bullet remove the pair, and it would not come back while the two
    // boxes merely go on overlapping.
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
  // The components can outlive this object, so each state_ is cleared here rather than left
  // pointing at freed memory.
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
  // The offset turns with the object even for an upright shape, whose own rotation stays identity.
  // Scale is not part of the frame.
  const Transform& t = state.collider->transform();
  const Quat rotation = t.rotation();
  btTransform frame;
  frame.setOrigin(ToBullet(t.position() + rotation * state.shape->offset));
  frame.setRotation(state.shape->upright ? btQuaternion::getIdentity() : ToBullet(rotation));
  return frame;
}

btTransform PhysicsState::BodyFrame(const BodyState& body) const {
  // Bullet places a body by its centre of mass. Unrotated at x = 5 with an offset of 1, the frame
  // lies at x = 6, and WriteBack takes the 1 off again.
  const Transform& t = body.rigidbody->transform();
  const Quat rotation = t.rotation();
  return btTransform(ToBullet(rotation), ToBullet(t.position() + rotation * body.comOffset));
}

// ---- rules ----

void PhysicsState::SetGravity(const Vec3& value) {
  gravity = value;
  world.setGravity(ToBullet(value));
  // Bullet keeps a gravity for each body, and the call on the world passes over sleeping ones.
  for (auto& body : bodies) {
    if (body->rigidbody->useGravity_ && !body->rigidbody->isKinematic_)
      body->body->setGravity(ToBullet(value));
  }
}

bool PhysicsState::ShouldCollide(const ColliderState& a, const ColliderState& b) const {
  // For layers 3 and 5 this tests bit 5 of ignoredLayers[3]. IgnoreLayers sets both directions, so
  // the order of a and b does not matter.
  if ((ignoredLayers[a.layer] >> b.layer & 1u) != 0) return false;
  return ignoredPairs.empty() || !IsPairIgnored(a, b);
}

bool PhysicsState::IsPairIgnored(const ColliderState& a, const ColliderState& b) const {
  // The lower serial goes first, so (8,3) and (3,8) look up the same entry.
  return ignoredPairs.count(std::minmax(a.serial, b.serial)) > 0;
}

void PhysicsState::IgnorePair(ColliderState& a, ColliderState& b, bool ignore) {
  if (ignore) {
    ignoredPairs.insert(std::minmax(a.serial, b.serial));
  } else {
    ignoredPairs.erase(std::minmax(a.serial, b.serial));
  }
  // Contacts cached under the old rule have to go. A collider has either its own object or a place
  // in its body's compound; with neither there is nothing to clean.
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
  // Colliders come before bodies, because this loop can move a part to another body and sets the
  // partsMoved flag that the next loop reads.
  for (size_t i = 0; i < colliders.size(); ++i) {
    ColliderState& state = *colliders[i];
    Collider& collider = *state.collider;
    // Tested ahead of the change count, since the continue below would otherwise skip a layer
    // change on an object that has not moved.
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
      // Under a new root the collider may belong to a different body or to none. A shape that is
      // not attachable expects none, hence the null.
      if ((state.shape->attachable ? FindBody(collider) : nullptr) != state.body) {
        Detach(state, true);
        Attach(state, true);
        continue;
      }
    }
    // A new scale needs a rebuilt shape, as the frames carry only position and rotation.
    if (!(t.lossyScale() == state.scale)) {
      RebuildCollider(state);
    } else if (state.object) {
      state.object->setWorldTransform(ColliderFrame(state));
      world.updateSingleAabb(state.object.get());
    } else if (state.inCompound) {
      // Only marked here, so that a body with several moved parts updates its compound once.
      state.body->partsMoved = true;
    }
  }
  for (auto& owned : bodies) {
    BodyState& body = *owned;
    const Transform& t = body.rigidbody->transform();
    // WriteBack and Step store the count after their own writes, so a difference means that
    // something else moved the Transform.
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
      // Keeps WriteBack from taking this pose for a result of the simulation.
      body.lastPose = frame;
      rb.activate(true);
    }
    const int children = body.compound.getNumChildShapes();
    int child = 0;
    for (ColliderState* part : body.parts) {
      // Child poses are relative to the centre of mass: with the frame at x = 6 and the collider
      // at x = 8, both unrotated, the part sits at x = 2.
      const btTransform local = frame.inverseTimes(ColliderFrame(*part));
      ForEachChild(*part->shape, [&](btCollisionShape&, const btTransform& pose) {
        if (child >= children) return;
        ++child;
        // The children are counted on across the parts, so body.parts and ForEachChild must keep
        // the order in which the compound was filled. Only the last child recalculates the bounds:
        // three children pass false, false, true.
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
    // A target may set only the position or only the rotation; the missing half is taken from the
    // current Transform.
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
    // Moving the body's Transform also moves the parts below it, and the next Sync would treat
    // them as moved by hand.
    for (ColliderState* part : body.parts) part->changeCount = part->collider->transform().changeCount();
    body.body->activate(true);
    if (body.inWorld) world.updateSingleAabb(body.body.get());
  }
  PrepareVehicles(dt);
  // Saved for VelocityOf, after the targets and vehicles have had their say and before the solver
  // changes it.
  for (auto& body : bodies) body->velocityBeforeStep = body->body->getLinearVelocity();
  // With zero substeps allowed Bullet does not split or accumulate time but advances once by dt.
  world.stepSimulation(dt, 0, dt);
  WriteBack();
  Report();
}

void PhysicsState::WriteBack() {
  for (auto& owned : bodies) {
    BodyState& body = *owned;
    // A kinematic body follows its Transform, so nothing is copied back.
    if (!body.inWorld || body.rigidbody->isKinematic_) continue;
    const btTransform& pose = body.body->getWorldTransform();
    // A body at rest leaves its Transform alone, which keeps the change count from rising in every
    // step.
    if (pose == body.lastPose) continue;
    body.lastPose = pose;
    Transform& t = body.rigidbody->transform();
    const Quat rotation = FromBullet(pose.getRotation());
    // Undoes BodyFrame: the offset is turned by the new rotation before it is subtracted.
    t.SetPositionAndRotation(FromBullet(pose.getOrigin()) - rotation * body.comOffset, rotation);
    body.changeCount = t.changeCount();
    for (ColliderState* part : body.parts) part->changeCount = part->collider->transform().changeCount();
  }
}

}  // namespace engine
