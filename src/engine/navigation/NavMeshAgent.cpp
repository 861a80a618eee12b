/*
 * Moves an object along the corners of a path found on the world's NavMesh. SetDestination stores
 * the corners together with the mesh version; Update finds the way again when that version has
 * changed, then lets Walk advance a point along the corners and slide the object towards it over
 * the surface. The velocity kept from one frame is the starting speed of the next, so clearing it
 * makes the agent speed up from rest.
 */
#include "engine/navigation/NavMeshAgent.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/math/Quat.h"
#include "engine/navigation/NavMesh.h"

namespace engine {

namespace {
// Closer than this to where it should stop, the agent has arrived.
constexpr float ARRIVAL_TOLERANCE = 1e-3f;
}  // namespace

bool NavMeshAgent::SetDestination(const Vec3& point) {
  NavMesh& mesh = world().Get<NavMesh>();
  const std::optional<Vec3> start = mesh.ClosestPoint(transform().position(), OwnExtents());
  if (!start) return false;
  std::vector<Vec3> corners = mesh.CalculatePath(*start, point);
  if (corners.empty()) return false;
  corners_ = std::move(corners);
  // Corner 0 is the start itself, so walking begins towards corner 1.
  nextCorner_ = 1;
  destination_ = corners_.back();
  pathVersion_ = mesh.version();
  return true;
}

void NavMeshAgent::ResetPath() {
  corners_.clear();
  nextCorner_ = 0;
  velocity_ = Vec3::Zero();
}

void NavMeshAgent::Stop() {
  isStopped_ = true;
  velocity_ = Vec3::Zero();
}

void NavMeshAgent::Resume() {
  isStopped_ = false;
}

bool NavMeshAgent::Warp(const Vec3& point) {
  ResetPath();
  const std::optional<Vec3> onMesh = world().Get<NavMesh>().ClosestPoint(point, OwnExtents());
  transform().SetPosition(onMesh.value_or(point));
  return onMesh.has_value();
}

bool NavMeshAgent::isOnNavMesh() const {
  return world().Get<NavMesh>().ClosestPoint(transform().position(), OwnExtents()).has_value();
}

float NavMeshAgent::remainingDistance() const {
  float total = 0.0f;
  Vec3 from = transform().position();
  for (size_t i = nextCorner_; i < corners_.size(); ++i) {
    total += Vec3::Distance(from, corners_[i]);
    from = corners_[i];
  }
  return total;
}

void NavMeshAgent::Update() {
  if (corners_.empty()) return;
  // A mesh baked anew (a scene loaded) has other polygons: find the way again.
  if (pathVersion_ != world().Get<NavMesh>().version() && !SetDestination(destination_)) {
    ResetPath();
    return;
  }
  const float deltaTime = world().time().deltaTime;
  if (!isStopped_ && deltaTime > 0.0f) Walk(deltaTime);
}

void NavMeshAgent::Walk(float deltaTime) {
  const float toGo = remainingDistance() - stoppingDistance;
  if (toGo <= ARRIVAL_TOLERANCE) {
    ResetPath();
    return;
  }
  // Slow down in time to stop where the path ends.
  const float brakingSpeed = std::sqrt(2.0f * acceleration * toGo);
  // With acceleration 8 and 0.25 left, the braking speed is sqrt(2 * 8 * 0.25) = 2, which
  // overrides the default speed of 3.5.
  const float targetSpeed = std::min(speed, brakingSpeed);
  const float currentSpeed = Mathf::MoveTowards(velocity_.Magnitude(), targetSpeed, acceleration * deltaTime);
  float step = std::min(currentSpeed * deltaTime, toGo);

  const Vec3 position = transform().position();
  Vec3 target = position;
  // The step is spent across corners: with 0.5 to go and a corner 0.2 away, the target ends 0.3
  // along the next leg.
  while (nextCorner_ < corners_.size()) {
    const float toCorner = Vec3::Distance(target, corners_[nextCorner_]);
    if (toCorner > step) {
      target = Vec3::MoveTowards(target, corners_[nextCorner_], step);
      break;
    }
    step -= toCorner;
    target = corners_[nextCorner_++];
  }

  const std::optional<Vec3> reached = world().Get<NavMesh>().MoveAlongSurface(position, target);
  if (!reached) {  // pushed off the mesh: stand until warped or given a new path
    velocity_ = Vec3::Zero();
    return;
  }
  // Taken from the distance really covered, so an agent held back by an edge of the mesh starts
  // its next frame slower.
  velocity_ = (*reached - position) / deltaTime;
  transform().SetPosition(*reached);

  if (!updateRotation) return;
  // Once the last corner is passed nextCorner_ equals the size, hence the clamp; a nearly zero
  // direction then leaves the rotation as it is.
  const Vec3 ahead = corners_[std::min(nextCorner_, corners_.size() - 1)] - *reached;
  const Vec3 flat(ahead.x, 0.0f, ahead.z);
  if (flat.SqrMagnitude() < 1e-8f) return;
  transform().SetRotation(
      Quat::RotateTowards(transform().rotation(), Quat::LookRotation(flat), angularSpeed * deltaTime));
}

}  // namespace engine
