/*
 * Builds and tears down the Bullet objects behind colliders and rigid bodies. A solid collider
 * below an active body becomes a part of that body's compound shape; a trigger, or a collider
 * without a body, gets a collision object of its own. Attach and Detach move a collider between
 * these states, and RefreshBody rebuilds a body's compound, mass and settings from its current
 * parts. Bullet holds plain pointers to shapes, objects and roles, so things leave the Bullet
 * world before they are destroyed. A caller that moves several parts passes refreshBody as false
 * and refreshes once at the end.
 */
#include "engine/physics/PhysicsState.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

// Bodies slower than this (units and radians per second) for two seconds fall asleep.
constexpr float SLEEP_LINEAR_SPEED = 0.15f;
constexpr float SLEEP_ANGULAR_SPEED = 0.15f;

// The collider's shape and the pieces it is made of point to the collider's state.
void MarkShapes(ColliderState& state) {
  if (!state.shape) return;
  state.shape->shape->setUserPointer(&state);
  for (const auto& piece : state.shape->pieces) piece->setUserPointer(&state);
}

float DampingFromDrag(float drag) {
  // Bullet scales velocity by (1 - damping) to the power of the time step, so this makes it decay
  // as exp(-drag * time). A drag of 1 gives a damping of about 0.63 and leaves 37% of the speed
  // after one second.
  return drag > 0 ? 1.0f - std::exp(-drag) : 0.0f;
}

}  // namespace

// ---- colliders ----

BodyState* PhysicsState::FindBody(const Collider& collider) const {
  // The search starts at the collider's own object, so the nearest body wins. A Rigidbody without
  // a state is passed over, which lets colliders fall through to one further up.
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
  // Serials grow and are not reused; they order the parts of a body and identify ignored pairs.
  state->serial = nextSerial++;
  Transform& t = collider.transform();
  state->changeCount = t.changeCount();
  state->root = &t.root();
  state->scale = t.lossyScale();
  state->layer = collider.gameObject().layer();
  // The shape may be null, as for a mesh collider without triangles. The record is kept all the
  // same, so that a later ShapeChanged can rebuild it.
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
    // Parts stay sorted by serial, so the compound does not depend on the order of attaching: with
    // parts 2 and 7 present, 5 goes between them.
    auto at =
        std::lower_bound(body->parts.begin(), body->parts.end(), state.serial,
                         [](const ColliderState* part, uint64_t serial) { return part->serial < serial; });
    body->parts.insert(at, &state);
    state.inCompound = true;
    if (refreshBody) RefreshBody(*body);
    return;
  }
  // A trigger on a body comes here too: it keeps its own object, but remembers the body and counts
  // as moving.
  state.role = ObjectRole{&state, body, false, body != nullptr || state.shape->moving, collider.isTrigger()};
  auto object = std::make_unique<btCollisionObject>();
  object->setCollisionShape(state.shape->shape.get());
  object->setWorldTransform(ColliderFrame(state));
  object->setUserPointer(&state.role);
  int flags = object->getCollisionFlags();
  flags |= state.role.moving ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  // Overlaps are still detected, but the solver does not push anything apart.
  if (collider.isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  object->setCollisionFlags(flags);
  object->forceActivationState(state.role.moving ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  world.addCollisionObject(object.get());
  state.object = std::move(object);
}

void PhysicsState::Detach(ColliderState& state, bool refreshBody) {
  if (state.object) {
    // The world keeps a plain pointer, so the object has to leave it before it is freed.
    world.removeCollisionObject(state.object.get());
    state.object.reset();
  }
  BodyState* body = state.body;
  state.body = nullptr;
  if (state.inCompound) {
    state.inCompound = false;
    std::erase(body->parts, &state);
    // Without this refresh the compound still points to the detached shape, so the caller must
    // refresh the body or discard it.
    if (refreshBody) RefreshBody(*body);
  }
}

void PhysicsState::RebuildCollider(ColliderState& state) {
  // Detach comes first, because the collision object or the compound still uses the old shape,
  // which is freed when the new one is assigned below.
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
  // Read before Detach clears the link; EndOverlaps needs it at the end.
  Rigidbody* body = state->body ? state->body->rigidbody : nullptr;
  Detach(*state, true);
  collider.state_ = nullptr;
  const uint64_t serial = state->serial;
  std::erase_if(ignoredPairs,
                [&](const auto& pair) { return pair.first == serial || pair.second == serial; });
  const std::vector<OtherSide> ended = ForgetPairsOf(serial);
  auto owned =
      std::find_if(colliders.begin(), colliders.end(), [&](const auto& c) { return c.get() == state; });
  colliders.erase(owned);
  // The record is gone by now, so this works only with values saved above.
  EndOverlaps(collider, body, ended);
}

// ---- rigid bodies ----

void PhysicsState::AddBody(Rigidbody& rigidbody) {
  if (rigidbody.state_) return;
  auto owned = std::make_unique<BodyState>();
  BodyState& body = *owned;
  body.rigidbody = &rigidbody;
  btRigidBody::btRigidBodyConstructionInfo info(rigidbody.mass_, nullptr, &body.empty);
  body.body = std::make_unique<btRigidBody>(info);
  // The component keeps its velocities while it has no state: RemoveBody stores them and they are
  // put back here.
  body.body->setLinearVelocity(ToBullet(rigidbody.velocity_));
  body.body->setAngularVelocity(ToBullet(rigidbody.angularVelocity_));
  rigidbody.state_ = &body;
  bodies.push_back(std::move(owned));

  // Colliders below that now belong to this body move into it.
  for (Collider* collider : rigidbody.gameObject().GetComponentsInChildren<Collider>()) {
    ColliderState* state = collider->state_;
    if (!state || !state->shape || !state->shape->attachable || state->body == &body) continue;
    // A collider below a nearer Rigidbody stays with that one. The state had to be set above, or
    // FindBody would not see the new body.
    if (FindBody(*collider) != &body) continue;
    // The previous body is refreshed at once, the new one only once after the loop.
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
  // From here on FindBody skips this body, which is what sends its colliders further up.
  rigidbody.state_ = nullptr;
  for (auto& vehicle : vehicles) {
    if (vehicle->body != body) continue;
    // The vehicle's action uses the Bullet body, so it goes before the body does.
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
    // No refresh, since this body is about to be destroyed.
    Detach(*state, false);
    if (state->collider->isActiveAndEnabled() && !state->collider->IsBeingDestroyed()) Attach(*state, true);
  }
  std::erase_if(bodies, [&](const auto& b) { return b.get() == body; });
}

// Takes the body out of the world, rebuilds everything derived from its parts and settings, and
// adds it again at the transform's current pose. Bullet picks the collision group when a body is
// added, so a switch to or from kinematic needs this round trip.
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
    // This frame leaves out the object's position and rotation but not its scale, which the shapes
    // already contain.
    const btTransform local(ToBullet(inverse) * world.getRotation(),
                            ToBullet(inverse * (FromBullet(world.getOrigin()) - position)));
    btVector3 min, max;
    part->shape->shape->getAabb(btTransform::getIdentity(), min, max);
    const btVector3 size = max - min;
    // The bounding box stands in for the volume, so a ball of radius 0.5 weighs as much as a unit
    // cube. The lower limit keeps the total above zero for flat shapes, as it is divided by below.
    const float volume = std::max(size.x() * size.y() * size.z(), 1e-9f);
    frames.push_back(local);
    volumes.push_back(volume);
    totalVolume += volume;
    weighted += FromBullet(local.getOrigin()) * volume;
  }
  if (settings.centerOfMass_) {
    body.comOffset = Vec3::Scale(*settings.centerOfMass_, t.lossyScale());
  } else {
    // The average of the part origins, weighted by volume: volume 1 at x = 0 and volume 3 at x = 4
    // put it at x = 3.
    body.comOffset = totalVolume > 0 ? weighted / totalVolume : Vec3::Zero();
  }

  while (body.compound.getNumChildShapes() > 0)
    body.compound.removeChildShapeByIndex(body.compound.getNumChildShapes() - 1);
  const float mass = settings.mass_;
  btVector3 inertia(0, 0, 0);
  for (size_t i = 0; i < body.parts.size(); ++i) {
    btTransform local = frames[i];
    // A Bullet body turns about its origin, so the parts are shifted to make that the centre of
    // mass.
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
      // Only the diagonal of the turned inertia is kept, plus the parallel axis term: a part of
      // mass 2 at d = (3, 0, 0) adds 0 about x and 18 about y and z.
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
  // Read after setMassProps, which itself sets or clears the static flag depending on whether the
  // mass is zero.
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
  // Without the disable flag, addRigidBody would give a dynamic body the world's gravity, so this
  // has to be settled before the body is added.
  rb.setFlags(falls ? rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY : rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  rb.setGravity(falls ? ToBullet(gravity) : btVector3(0, 0, 0));
  rb.setSleepingThresholds(SLEEP_LINEAR_SPEED, SLEEP_ANGULAR_SPEED);

  const btTransform frame = BodyFrame(body);
  rb.setWorldTransform(frame);
  // Bullet derives a kinematic body's velocity from the difference between these two poses, so
  // setting both keeps a jump from looking like fast motion.
  rb.setInterpolationWorldTransform(frame);
  body.lastPose = frame;
  body.changeCount = t.changeCount();
  world.addRigidBody(&rb);
  body.inWorld = true;
  // Forced, because the ordinary setter does not leave DISABLE_DEACTIVATION, and a body that was
  // kinematic before could then not fall asleep.
  rb.forceActivationState(kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
  rb.setDeactivationTime(0);
}

}  // namespace engine
