#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/Event.h"
#include "engine/WorldSystem.h"
#include "engine/math/Vec3.h"
#include "engine/physics/LayerMask.h"

namespace engine {

class World;

// How a navigation mesh is baked: the walker it is made for and the resolution of the voxel grid
// the geometry is sampled on. Lengths in world units, the slope in degrees.
struct NavMeshSettings {
  float agentRadius = 0.5f;    // the walkable area keeps this far from walls and edges
  float agentHeight = 2.0f;    // free height needed above the floor
  float agentMaxClimb = 0.4f;  // highest step walked up
  float agentMaxSlope = 45.0f;
  float cellSize = 0.3f;    // horizontal grid step
  float cellHeight = 0.1f;  // vertical grid step; the mesh floats up to one step above the ground
};

// The walkable surface of one world, baked from triangles, and the queries agents and game code ask
// of it. Triangles face the side from which Vec3::Cross(b - a, c - a) points: in this left-handed
// world a floor's triangles run clockwise seen from above. The grid is baked in tiles of 128 x 128
// cells side by side on all cores; the default cells bake a 650 x 650 map in a fraction of a second.
//
// Scenes: whenever a scene has loaded (World::SceneLoaded) the service bakes the static colliders of
// all layers with settings(), unless the world setting "navigation.bakeOnLoad" is "0". A service first
// asked for after its scene loaded bakes that scene at its first query.
class NavMesh : public WorldService {
 public:
  static constexpr const char* BAKE_ON_LOAD_SETTING = "navigation.bakeOnLoad";

  explicit NavMesh(World& world);
  ~NavMesh() override;

  // Replaces the mesh with one baked from vertices and index triples. False (with a log line, and no
  // mesh left) when the input is broken or nothing in it is walkable.
  bool Bake(const std::vector<Vec3>& vertices, const std::vector<int>& triangles,
            const NavMeshSettings& settings);
  // Bakes the static colliders of the world on the mask's layers (Physics::CollectStaticGeometry)
  // with settings().
  bool BakeFromScene(LayerMask mask = LayerMask::All());
  void Clear();

  bool isBaked();
  // Of the last bake, and for the scene bakes to come.
  const NavMeshSettings& settings() const { return settings_; }
  void SetSettings(const NavMeshSettings& settings) { settings_ = settings; }
  // Grows with every bake and clear, so holders of paths know to look again.
  uint64_t version() const { return version_; }

  // The nearest point on the mesh no farther than maxDistance from point.
  std::optional<Vec3> SamplePosition(const Vec3& point, float maxDistance);
  // The nearest point on the mesh inside the box of the given half size around point.
  std::optional<Vec3> ClosestPoint(const Vec3& point, const Vec3& halfExtents);
  // The corners of a walk from `from` to `to`, both ends included; empty when either end is
  // off the mesh or the mesh does not join them. Ends are taken to the mesh from up to twice the
  // agent radius aside and the agent height above or below.
  std::vector<Vec3> CalculatePath(const Vec3& from, const Vec3& to);
  // Walks the straight line from `from` towards `to` over the surface: the point where an edge of the
  // mesh blocks it, or none when it gets through. Blocked at once (`from`) when `from` is off the mesh.
  std::optional<Vec3> Raycast(const Vec3& from, const Vec3& to);
  // Slides from a point on the mesh towards `to` without leaving the surface; the point reached, at
  // the height of the surface there, or none when `from` is off the mesh.
  std::optional<Vec3> MoveAlongSurface(const Vec3& from, const Vec3& to);

 private:
  struct Baked;

  // The baked mesh, baking the loaded scene first when that is still due.
  Baked* Mesh();
  Vec3 PathEndExtents() const;

  World& world_;
  NavMeshSettings settings_;
  std::unique_ptr<Baked> baked_;
  uint64_t version_ = 0;
  bool sceneBakeDue_ = false;
  core::Subscription sceneLoaded_;
};

}  // namespace engine
