#pragma once

// The Bullet side of a world's physics. Private to the physics module: only its .cpp files include
// this header, so game code never sees Bullet. PhysicsState.cpp holds the rules of who meets whom,
// poses and the step; PhysicsBodies.cpp colliders and rigid bodies; PhysicsContacts.cpp contact and
// trigger events; PhysicsQueries.cpp rays, sweeps and overlaps; PhysicsVehicles.cpp wheeled vehicles.

#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/Object.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/physics/LayerMask.h"

namespace engine {

class CharacterController;
class Collider;
class Physics;
class Rigidbody;
class Transform;
class WheelVehicle;
struct BodyState;
struct ColliderState;
class PhysicsState;

inline btVector3 ToBullet(const Vec3& v) {
  return {v.x, v.y, v.z};
}
inline btQuaternion ToBullet(const Quat& q) {
  return {q.x, q.y, q.z, q.w};
}
inline Vec3 FromBullet(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
inline Quat FromBullet(const btQuaternion& q) {
  return {q.x(), q.y(), q.z(), q.w()};
}

// A collider's shape at one world scale, built by the collider itself.
struct ColliderShape {
  std::unique_ptr<btCollisionShape> shape;
  Vec3 offset;           // shape centre from the object's origin, in the object's rotated frame (world units)
  bool upright = false;  // keeps world up whatever the object's rotation
  bool attachable = true;  // may become part of a Rigidbody
  bool moving = false;     // moved by the game though it has no Rigidbody (the character capsule)
  // The children of a compound shape, each knowing its collider as the shape itself does.
  std::vector<std::unique_ptr<btCollisionShape>> pieces;
  // Storage a triangle mesh shape reads from.
  std::vector<btVector3> vertices;
  std::vector<int> indices;
  std::unique_ptr<btTriangleIndexVertexArray> mesh;
};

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

// What a Bullet collision object stands for; its user pointer points here.
struct ObjectRole {
  ColliderState* collider = nullptr;  // a collider on its own (static, trigger or character)
  BodyState* body = nullptr;          // the rigid body this object is, or follows
  bool dynamic = false;               // moved by forces and contacts
  bool moving = false;                // moves at all: bodies, characters, triggers on bodies
  bool trigger = false;
};

// What a Bullet collision object, or the object of a broadphase proxy, stands for.
inline const ObjectRole& RoleOf(const btCollisionObject* object) {
  return *static_cast<const ObjectRole*>(object->getUserPointer());
}
inline const ObjectRole& RoleOf(const btBroadphaseProxy* proxy) {
  return RoleOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
}

struct ColliderState {
  PhysicsState* owner = nullptr;
  Collider* collider = nullptr;
  uint64_t serial = 0;  // registration order; orders events and queries
  std::unique_ptr<ColliderShape> shape;
  std::unique_ptr<btCollisionObject> object;  // when not part of a rigid body's compound
  BodyState* body = nullptr;                  // the rigid body it belongs to (as part, or as a trigger on it)
  bool inCompound = false;
  ObjectRole role;
  uint64_t changeCount = 0;         // of the transform, when last pushed
  const Transform* root = nullptr;  // of the hierarchy when last attached: a new one may mean a new body
  Vec3 scale;
  int layer = 0;
};

struct BodyState {
  Rigidbody* rigidbody = nullptr;
  std::unique_ptr<btRigidBody> body;
  btCompoundShape compound{true, 0};
  btEmptyShape empty;                 // the shape while the body has no colliders
  std::vector<ColliderState*> parts;  // in registration order
  Vec3 comOffset;  // centre of mass from the object's origin, in the object's rotated frame (world units)
  bool inWorld = false;
  ObjectRole role;
  uint64_t changeCount = 0;
  bool partsMoved = false;                            // a part's transform moved relative to the body
  btTransform lastPose = btTransform::getIdentity();  // as last written to the transform
  std::optional<Vec3> targetPosition;
  std::optional<Quat> targetRotation;
  btVector3 velocityBeforeStep{0, 0, 0};
};

struct VehicleState {
  WheelVehicle* vehicle = nullptr;
  BodyState* body = nullptr;
  btRaycastVehicle::btVehicleTuning tuning;
  std::unique_ptr<btVehicleRaycaster> raycaster;
  std::unique_ptr<btRaycastVehicle> raycastVehicle;
};

// What a query may hit.
struct QueryFilter {
  LayerMask mask = LayerMask::All();
  bool hitTriggers = true;
  const Transform* ignoredRoot = nullptr;  // colliders on this object and below it are not hit
  const ColliderState* mover = nullptr;    // when set, the layer matrix and ignored pairs apply against it
  bool ignoreDynamicBodies = false;        // colliders of bodies moved by forces are not hit
};

struct QueryHit {
  ColliderState* collider = nullptr;
  float fraction = 0;
  btVector3 point{0, 0, 0};
  btVector3 normal{0, 0, 0};
};

// A pair of colliders in touch, lower serial first.
struct ContactRecord {
  uint64_t serialA = 0;
  uint64_t serialB = 0;
  ColliderState* a = nullptr;
  ColliderState* b = nullptr;
  bool operator<(const ContactRecord& o) const {
    return serialA != o.serialA ? serialA < o.serialA : serialB < o.serialB;
  }
  bool SamePair(const ContactRecord& o) const { return serialA == o.serialA && serialB == o.serialB; }
};

class PhysicsState {
 public:
  explicit PhysicsState(Physics& physics);
  ~PhysicsState();
  PhysicsState(const PhysicsState&) = delete;
  PhysicsState& operator=(const PhysicsState&) = delete;

  // Registration, called by the components as they are enabled, changed and disabled.
  void AddCollider(Collider& collider);
  void RemoveCollider(Collider& collider);
  void RebuildCollider(ColliderState& state);
  void AddBody(Rigidbody& rigidbody);
  void RemoveBody(Rigidbody& rigidbody);
  void RefreshBody(BodyState& body);
  void AddVehicle(WheelVehicle& vehicle);
  void RemoveVehicle(WheelVehicle& vehicle);

  void SetGravity(const Vec3& gravity);
  bool ShouldCollide(const ColliderState& a, const ColliderState& b) const;
  void IgnorePair(ColliderState& a, ColliderState& b, bool ignore);
  bool IsPairIgnored(const ColliderState& a, const ColliderState& b) const;
  void IgnoreLayers(int a, int b, bool ignore);
  // Forgets cached contacts (of one object, or all) so that changed collision rules apply at once.
  void ForgetContacts(const btCollisionObject* object = nullptr);

  void Sync();
  void Step(float dt);

  // Queries.
  bool Accepts(const QueryFilter& filter, const ColliderState& collider) const;
  ColliderState* Resolve(const btCollisionObject* object, int childIndex) const;
  // The nearest hit (allocates nothing), or every collider's nearest hit, nearest first.
  std::optional<QueryHit> RayTest(const btVector3& from, const btVector3& to,
                                  const QueryFilter& filter) const;
  std::vector<QueryHit> RayTestAll(const btVector3& from, const btVector3& to,
                                   const QueryFilter& filter) const;
  std::optional<QueryHit> Sweep(const btConvexShape& shape, const btTransform& from, const btTransform& to,
                                const QueryFilter& filter) const;
  // Colliders that the probe overlaps, in registration order; with contacts, also every
  // penetrating point as (normal pushing the probe out, depth).
  std::vector<ColliderState*> Overlap(btCollisionObject& probe, const QueryFilter& filter,
                                      std::vector<std::pair<btVector3, float>>* penetrations = nullptr);

  // Pose of a collider's shape in the world, from its live transform.
  btTransform ColliderFrame(const ColliderState& state) const;
  btTransform BodyFrame(const BodyState& body) const;

  Physics& physics;
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};

  Vec3 gravity{0.0f, -9.81f, 0.0f};
  std::array<uint32_t, 32> ignoredLayers{};  // bit b of entry a: layers a and b do not collide
  std::set<std::pair<uint64_t, uint64_t>> ignoredPairs;
  std::array<std::string, 32> layerNames;

  std::vector<std::unique_ptr<ColliderState>> colliders;  // registration order
  std::vector<std::unique_ptr<BodyState>> bodies;
  std::vector<std::unique_ptr<VehicleState>> vehicles;
  uint64_t nextSerial = 1;

  std::vector<ContactRecord> triggerPairs;  // overlapping after the last step
  std::vector<ContactRecord> touchingPairs;

 private:
  class PairFilter : public btOverlapFilterCallback {
   public:
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
  };

  // What a step's contacts and trigger overlaps tell the components (PhysicsContacts.cpp).
  struct Touch;
  struct PendingEvent;
  // The other side of a trigger overlap that ends because its collider goes away.
  struct OtherSide {
    Ref<Collider> collider;
    uint64_t serial = 0;
  };

  BodyState* FindBody(const Collider& collider) const;
  void Attach(ColliderState& state, bool refreshBody);
  void Detach(ColliderState& state, bool refreshBody);
  void PrepareVehicles(float dt);
  void WriteBack();
  // Gathers this step's contacts and overlaps, compares them with the last step's and delivers what
  // began and ended.
  void Report();
  // Every manifold's pair of colliders in touch, in pair order.
  std::vector<Touch> GatherTouches() const;
  // The events of what began, went on or ended since the last step; this step's pairs become the last.
  std::vector<PendingEvent> CompareWithLastStep(const std::vector<Touch>& touches);
  void DeliverEvents(const std::vector<PendingEvent>& events);
  // Forgets the contacts and trigger overlaps of the collider with this serial, returning the other
  // side of each overlap; EndOverlaps then tells both sides, once the collider's state is gone.
  std::vector<OtherSide> ForgetPairsOf(uint64_t serial);
  void EndOverlaps(Collider& collider, Rigidbody* body, const std::vector<OtherSide>& ended);
  Vec3 VelocityOf(const ColliderState& state) const;
  // The collider is still in the physics world under the same registration (not removed meanwhile).
  static bool StillRegistered(const Ref<Collider>& collider, uint64_t serial);

  PairFilter pairFilter_;
};

}  // namespace engine
