/*
 * Keeps a body's settings in plain fields and mirrors them into a Bullet body while one exists.
 * OnEnable asks the physics state to add the body and OnDisable to remove it; a null state_ means
 * there is no Bullet body. Most setters store the value first and then have RefreshBody bring the
 * Bullet body in line, so they work before enabling too. Velocities, forces and gravity go
 * straight to the Bullet body, which has to be woken because Bullet does not move a sleeping one.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsState.h"

namespace engine {

namespace {
// Bullet treats mass 0 as immovable, so zero and negative masses are raised to this.
constexpr float MIN_MASS = 1e-4f;

// Undoes a scale axis by axis; an axis scaled to 0 gives 0, not infinity: (2, 3, 4) by (2, 0, 1)
// is (1, 0, 4).
Vec3 SafeDivide(const Vec3& v, const Vec3& s) {
  auto divide = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
  return {divide(v.x, s.x), divide(v.y, s.y), divide(v.z, s.z)};
}
}  // namespace

Rigidbody::~Rigidbody() = default;

void Rigidbody::SetMass(float mass) {
  mass_ = std::max(mass, MIN_MASS);
  if (state_) world().Get<Physics>().state_->RefreshBody(*state_);
}

void Rigidbody::SetIsKinematic(bool kinematic) {
  if (kinematic == isKinematic_) return;
  isKinematic_ = kinematic;
  if (state_) world().Get<Physics>().state_->RefreshBody(*state_);
}

void Rigidbody::SetUseGravity(bool use) {
  if (use == useGravity_) return;
  useGravity_ = use;
  if (!state_) return;
  btRigidBody& body = *state_->body;
  const bool falls = use && !isKinematic_;
  // The flag keeps a later change of the world's gravity from overwriting the zero set below.
  body.setFlags(falls ? body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY
                      : body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  body.setGravity(falls ? ToBullet(world().Get<Physics>().gravity()) : btVector3(0, 0, 0));
  // A body asleep in mid-air would otherwise hang there after gravity is turned on.
  body.activate(true);
}

void Rigidbody::SetDrag(float drag) {
  drag_ = std::max(drag, 0.0f);
  if (state_) world().Get<Physics>().state_->RefreshBody(*state_);
}

void Rigidbody::SetAngularDrag(float drag) {
  angularDrag_ = std::max(drag, 0.0f);
  if (state_) world().Get<Physics>().state_->RefreshBody(*state_);
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
  constraints_ = constraints;
  if (state_) world().Get<Physics>().state_->RefreshBody(*state_);
}

// A centre set by the game wins. The Bullet offset includes the object's scale, so it is divided
// out: an offset of 1 at scale 2 reads as 0.5.
Vec3 Rigidbody::centerOfMass() const {
  if (centerOfMass_) return *centerOfMass_;
  return state_ ? SafeDivide(state_->comOffset, transform().lossyScale()) : Vec3::Zero();
}

void Rigidbody::SetCenterOfMass(const Vec3& local) {
  centerOfMass_ = local;
  if (state_) world().Get<Physics>().state_->RefreshBody(*state_);
}

void Rigidbody::ResetCenterOfMass() {
  centerOfMass_.reset();
  if (state_) world().Get<Physics>().state_->RefreshBody(*state_);
}

Vec3 Rigidbody::worldCenterOfMass() const {
  // Bullet places a body's origin at its centre of mass, so no offset is added.
  if (state_) return FromBullet(state_->body->getCenterOfMassPosition());
  return transform().TransformPoint(centerOfMass());
}

Vec3 Rigidbody::velocity() const {
  return state_ ? FromBullet(state_->body->getLinearVelocity()) : velocity_;
}

// The field is written even with a live body, but velocity() reads Bullet's value then, since
// steps change it.
void Rigidbody::SetVelocity(const Vec3& velocity) {
  velocity_ = velocity;
  if (!state_) return;
  state_->body->setLinearVelocity(ToBullet(velocity));
  state_->body->activate(true);
}

Vec3 Rigidbody::angularVelocity() const {
  return state_ ? FromBullet(state_->body->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vec3& velocity) {
  angularVelocity_ = velocity;
  if (!state_) return;
  state_->body->setAngularVelocity(ToBullet(velocity));
  state_->body->activate(true);
}

// Linear velocity plus spin crossed with the arm from the centre of mass: at 2 radians per second,
// a point 3 units off the axis gains 6 units per second.
Vec3 Rigidbody::GetPointVelocity(const Vec3& worldPoint) const {
  if (!state_) return velocity_ + Vec3::Cross(angularVelocity_, worldPoint - worldCenterOfMass());
  const btRigidBody& body = *state_->body;
  // Despite its name, the Bullet call wants an offset from the centre along world axes, not a
  // point in the body's rotated frame.
  return FromBullet(body.getVelocityInLocalPoint(ToBullet(worldPoint) - body.getCenterOfMassPosition()));
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
  if (!state_ || isKinematic_) return;
  btRigidBody& body = *state_->body;
  body.activate(true);
  switch (mode) {
    case ForceMode::Force:
      body.applyCentralForce(ToBullet(force));
      break;
    case ForceMode::Acceleration:
      // Bullet divides by mass later, so multiplying here cancels it: a value of 10 on mass 2
      // applies 20 and accelerates by 10.
      body.applyCentralForce(ToBullet(force * mass_));
      break;
    case ForceMode::Impulse:
      body.applyCentralImpulse(ToBullet(force));
      break;
    case ForceMode::VelocityChange:
      // Writing the velocity bypasses the linear factor that Bullet applies to forces and
      // impulses, so it is applied here; an axis with factor 0 gains nothing.
      body.setLinearVelocity(body.getLinearVelocity() + ToBullet(force) * body.getLinearFactor());
      break;
  }
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
  if (!state_ || isKinematic_) return;
  btRigidBody& body = *state_->body;
  body.activate(true);
  switch (mode) {
    case ForceMode::Force:
      body.applyTorque(ToBullet(torque));
      break;
    case ForceMode::Acceleration: {
      // An angular acceleration: the torque that the body's inertia needs for it, axis by axis.
      const btMatrix3x3& basis = body.getWorldTransform().getBasis();
      // Inertia is diagonal only in the body's own axes, so the value is turned into them (the
      // transpose inverts a rotation), scaled and turned back. With inverse inertia 0.5, an
      // acceleration of 3 needs torque 6. An inverse of 0 marks an axis that cannot turn and gets
      // no torque.
      const btVector3 inverseInertia = body.getInvInertiaDiagLocal();
      btVector3 local = basis.transpose() * ToBullet(torque);
      for (int axis = 0; axis < 3; ++axis) {
        local[axis] = inverseInertia[axis] != 0 ? local[axis] / inverseInertia[axis] : 0.0f;
      }
      body.applyTorque(basis * local);
      break;
    }
    case ForceMode::Impulse:
      body.applyTorqueImpulse(ToBullet(torque));
      break;
    case ForceMode::VelocityChange:
      body.setAngularVelocity(body.getAngularVelocity() + ToBullet(torque) * body.getAngularFactor());
      break;
  }
}

void Rigidbody::AddForceAtPosition(const Vec3& force, const Vec3& worldPosition, ForceMode mode) {
  if (!state_ || isKinematic_) return;
  btRigidBody& body = *state_->body;
  body.activate(true);
  // Bullet takes the offset from the centre of mass; the longer the arm across the force, the more
  // spin it adds.
  const btVector3 arm = ToBullet(worldPosition) - body.getCenterOfMassPosition();
  switch (mode) {
    case ForceMode::Force:
      body.applyForce(ToBullet(force), arm);
      break;
    case ForceMode::Acceleration:
      body.applyForce(ToBullet(force * mass_), arm);
      break;
    case ForceMode::Impulse:
      body.applyImpulse(ToBullet(force), arm);
      break;
    case ForceMode::VelocityChange:
      body.applyImpulse(ToBullet(force * mass_), arm);
      break;
  }
}

// Only records the target; nothing moves during the call, and without a Bullet body the request is
// dropped.
void Rigidbody::MovePosition(const Vec3& position) {
  if (state_) state_->targetPosition = position;
}

void Rigidbody::MoveRotation(const Quat& rotation) {
  if (state_) state_->targetRotation = rotation.Normalized();
}

bool Rigidbody::IsSleeping() const {
  return state_ && !isKinematic_ && state_->body->getActivationState() == ISLAND_SLEEPING;
}

// Both velocities are cleared first, so a later wake-up does not resume the old motion.
void Rigidbody::Sleep() {
  if (!state_ || isKinematic_) return;
  btRigidBody& body = *state_->body;
  body.setLinearVelocity(btVector3(0, 0, 0));
  body.setAngularVelocity(btVector3(0, 0, 0));
  body.setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
  if (state_ && !isKinematic_) state_->body->activate(true);
}

void Rigidbody::OnEnable() {
  world().Get<Physics>().state_->AddBody(*this);
}

void Rigidbody::OnDisable() {
  // Physics may already be gone, in which case there is nothing to remove the body from.
  if (Physics* physics = world().Find<Physics>()) physics->state_->RemoveBody(*this);
}

}  // namespace engine
