#pragma once

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/WorldSystem.h"
#include "engine/math/Mathf.h"
#include "engine/math/Ray.h"
#include "engine/math/Vec3.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;
class Rigidbody;
class CharacterController;
class WheelVehicle;
class World;
struct BodyState;
struct ColliderState;
class PhysicsState;

// The physics of one world (Bullet underneath), created on first use by world.Get<Physics>().
// Axes as everywhere in the engine: left-handed, y up. Each fixed step it pushes colliders and bodies
// that the game moved into the physics world, runs one simulation step of exactly the fixed delta time
// (the same inputs give the same results), writes dynamic bodies back to their transforms and then
// reports trigger enter/stay/exit and collision enter to the components of both objects (and of the
// object holding the Rigidbody, when that is a parent).
//
// Queries see colliders where the last step (or SyncTransforms) put them. A query distance is capped
// at MAX_QUERY_DISTANCE.
class Physics : public WorldSystem {
 public:
  static constexpr int LAYER_COUNT = 32;
  static constexpr float MAX_QUERY_DISTANCE = 100000.0f;

  explicit Physics(World& world);
  ~Physics() override;
  Physics(const Physics&) = delete;
  Physics& operator=(const Physics&) = delete;

  World& world() const { return world_; }
  Vec3 gravity() const;
  void SetGravity(const Vec3& gravity);

  // Collision matrix between layers; every pair collides at first. Also decides whether triggers fire.
  void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  bool GetIgnoreLayerCollision(int layerA, int layerB) const;
  // Two particular colliders stop (or start again) colliding and triggering with each other.
  void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
  bool GetIgnoreCollision(const Collider& a, const Collider& b) const;

  // Layer names of this world; layer 0 is "Default".
  void SetLayerName(int layer, std::string name);
  // The layer's name, empty when unnamed or out of range.
  const std::string& LayerToName(int layer) const;
  // -1 for an unknown name.
  int NameToLayer(std::string_view name) const;
  // The mask of the named layers; unknown names add nothing.
  LayerMask GetMask(std::initializer_list<std::string_view> names) const;

  // The first collider along the ray. A collider that the origin lies inside is not hit.
  std::optional<RaycastHit> Raycast(const Vec3& origin, const Vec3& direction, float maxDistance = Mathf::INF,
                                    LayerMask mask = LayerMask::All(),
                                    QueryTriggers triggers = QueryTriggers::Collide) const;
  std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = Mathf::INF,
                                    LayerMask mask = LayerMask::All(),
                                    QueryTriggers triggers = QueryTriggers::Collide) const;
  // Every collider along the ray (its first hit each), nearest first.
  std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction,
                                     float maxDistance = Mathf::INF, LayerMask mask = LayerMask::All(),
                                     QueryTriggers triggers = QueryTriggers::Collide) const;
  // The first collider on the segment from -> to.
  std::optional<RaycastHit> Linecast(const Vec3& from, const Vec3& to, LayerMask mask = LayerMask::All(),
                                     QueryTriggers triggers = QueryTriggers::Collide) const;
  // Every collider touching or inside the ball, in the order they entered the physics world.
  std::vector<Collider*> OverlapSphere(const Vec3& center, float radius, LayerMask mask = LayerMask::All(),
                                       QueryTriggers triggers = QueryTriggers::Collide) const;
  // The first collider that a ball (or a capsule with end centres point1 and point2) swept along
  // direction meets; distance is how far the shape travelled. Colliders it starts in are not hit.
  std::optional<RaycastHit> SphereCast(const Vec3& origin, float radius, const Vec3& direction,
                                       float maxDistance = Mathf::INF, LayerMask mask = LayerMask::All(),
                                       QueryTriggers triggers = QueryTriggers::Collide) const;
  std::optional<RaycastHit> CapsuleCast(const Vec3& point1, const Vec3& point2, float radius,
                                        const Vec3& direction, float maxDistance = Mathf::INF,
                                        LayerMask mask = LayerMask::All(),
                                        QueryTriggers triggers = QueryTriggers::Collide) const;

  // World-space triangles of every enabled, solid, static collider on the mask's layers, appended to
  // the lists (triangles holds three vertex indices each, wound so that (b - a) x (c - a) points out
  // of the solid). Boxes give 12 triangles, meshes their own; balls and capsules their bounding box.
  // Read from the live transforms.
  void CollectStaticGeometry(std::vector<Vec3>& vertices, std::vector<int>& triangles,
                             LayerMask mask = LayerMask::All()) const;

  // Pushes transforms, scales and layers the game changed into the physics world now (the fixed step
  // does it by itself before simulating).
  void SyncTransforms();
  void FixedStep(float dt) override;

 private:
  friend class Collider;
  friend class Rigidbody;
  friend class CharacterController;
  friend class WheelVehicle;

  World& world_;
  std::unique_ptr<PhysicsState> state_;
};

}  // namespace engine
