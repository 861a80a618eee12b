#pragma once

#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/math/Vec3.h"

namespace engine {

// Walks its object over the world's NavMesh. The object's position is the agent's feet. Every frame
// (in Update) the agent follows the corners of its path: it speeds up and slows down at
// `acceleration`, comes to rest `stoppingDistance` before the destination, keeps to the surface and,
// with `updateRotation`, turns about the vertical towards where it walks at `angularSpeed`. Paths are
// found at once, so `pathPending()` is always false.
class NavMeshAgent : public Component {
 public:
  float speed = 3.5f;           // units per second
  float angularSpeed = 120.0f;  // degrees per second
  float acceleration = 8.0f;    // units per second squared
  float stoppingDistance = 0.0f;
  // The agent counts as on the mesh when the mesh lies within `radius` aside and `height` above or
  // below its position.
  float radius = 0.5f;
  float height = 2.0f;
  bool updateRotation = true;

  // Finds a path from where the agent stands to point and walks it. False, with the path left as it
  // was, when the agent or point is off the mesh or the mesh does not join them.
  bool SetDestination(const Vec3& point);
  // Drops the path; the agent stands.
  void ResetPath();
  // Halts at once keeping the path; Resume walks on.
  void Stop();
  void Resume();
  // Puts the agent at point (on the surface when near the mesh) without walking; drops the path.
  // False when point is off the mesh.
  bool Warp(const Vec3& point);

  bool isStopped() const { return isStopped_; }
  bool isOnNavMesh() const;
  bool hasPath() const { return !corners_.empty(); }
  bool pathPending() const { return false; }
  // Along the path still to walk; 0 without one.
  float remainingDistance() const;
  // The point on the mesh the path leads to.
  const Vec3& destination() const { return destination_; }
  const Vec3& velocity() const { return velocity_; }

  void Update() override;

 private:
  Vec3 OwnExtents() const { return {radius, height, radius}; }
  void Walk(float deltaTime);

  std::vector<Vec3> corners_;  // the whole path, start first
  size_t nextCorner_ = 0;
  uint64_t pathVersion_ = 0;  // of the mesh the path was found on
  Vec3 destination_;
  Vec3 velocity_;
  bool isStopped_ = false;
};

}  // namespace engine
