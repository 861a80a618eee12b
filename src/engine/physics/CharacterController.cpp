#include "engine/physics/CharacterController.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/physics/PhysicsState.h"

namespace engine {

namespace {

constexpr int MAX_SLIDES = 4;
constexpr float MIN_MOVE = 1e-5f;
// After touching something the capsule steps back this far from it. A sweep that starts touching a
// surface (closer than the 0.001 that Bullet counts as contact) can report a hit at no distance for
// a motion merely along the surface, since the contact normal it measures wobbles: the capsule
// would stop dead along walls, or freeze between a wall and the floor.
constexpr float CONTACT_GAP = 0.002f;
// A contact whose normal leans less than this from vertical is ground or ceiling, not a wall.
constexpr float MIN_WALL_LEAN = 1e-3f;
// A motion left along one wall that goes this much into an earlier one is in a corner.
constexpr float CORNER_TOLERANCE = 1e-3f;
// The downward pass looks this much further than asked, so that standing still on the ground
// still counts as touching it.
constexpr float GROUND_PROBE = 0.005f;
// How far beside and above a leaning contact the face under it is probed.
constexpr float FACE_PROBE = 0.02f;
constexpr int DEPENETRATION_PASSES = 4;
constexpr float MIN_SKIN = 0.001f;
constexpr float MAX_SLOPE_LIMIT = 89.0f;

float CapsuleRadius(float radius, const Vec3& scale) {
  return std::fabs(radius) * std::max(std::fabs(scale.x), std::fabs(scale.z));
}

float CapsuleHeight(float height, const Vec3& scale) {
  return std::fabs(height * scale.y);
}

// One move of the capsule centre through the world; the capsule stays upright.
class Mover {
 public:
  Mover(PhysicsState& physics, const QueryFilter& filter, const btConvexShape& shape, float slopeLimit)
      : physics_(physics),
        filter_(filter),
        shape_(shape),
        minWalkableY_(std::cos(std::min(slopeLimit, MAX_SLOPE_LIMIT) * Mathf::DEG2RAD)) {}

  struct Result {
    Vec3 center;
    CollisionFlags flags = CollisionFlags::None;
    bool onWalkableGround = false;
    float edgeHeight = -Mathf::INF;  // of the edge it came to stand on, if it stands on one
  };

  // Up by the vertical part and the step lift, across by the horizontal part, then down by what
  // was lifted for the step plus the falling part, and by up to snap more onto ground below.
  Result Attempt(const Vec3& start, const Vec3& horizontal, float vertical, float stepLift,
                 float snap) const {
    Result result{start};
    const float rise = std::max(vertical, 0.0f) + stepLift;
    if (rise > 0) {
      const float travelled = Cast(start, Vec3::Up() * rise);
      if (travelled < rise) {
        result.center.y += std::max(travelled - CONTACT_GAP, 0.0f);
        if (vertical > 0) result.flags = result.flags | CollisionFlags::Above;
      } else {
        result.center.y += travelled;
      }
    }
    const float risen = result.center.y - start.y;
    const float stepRisen = std::max(0.0f, risen - std::max(vertical, 0.0f));
    result.center = Slide(result.center, horizontal, result.flags);
    const float drop = stepRisen + std::max(-vertical, 0.0f);
    if (drop > 0) result.center = Fall(result.center, drop, snap, result);
    return result;
  }

  bool Walkable(const Vec3& normal) const { return normal.y >= minWalkableY_; }

 private:
  // How far the shape gets along motion before it touches something (all of it when nothing).
  float Cast(const Vec3& from, const Vec3& motion, std::optional<QueryHit>* hit = nullptr) const {
    const float length = motion.Magnitude();
    if (length < MIN_MOVE) return 0;
    const std::optional<QueryHit> found =
        physics_.Sweep(shape_, btTransform(btQuaternion::getIdentity(), ToBullet(from)),
                       btTransform(btQuaternion::getIdentity(), ToBullet(from + motion)), filter_);
    if (hit) *hit = found;
    return found ? found->fraction * length : length;
  }

  // Horizontal motion that slides along what it meets; everything met counts as a wall here, since
  // slopes and steps are climbed through the step lift. Into a corner it stops.
  Vec3 Slide(Vec3 position, Vec3 motion, CollisionFlags& flags) const {
    const Vec3 intended = motion;
    std::vector<Vec3> walls;
    for (int i = 0; i < MAX_SLIDES && motion.Magnitude() >= MIN_MOVE; ++i) {
      std::optional<QueryHit> hit;
      const float length = motion.Magnitude();
      const float travelled = Cast(position, motion, &hit);
      position += motion * (travelled / length);
      if (!hit) break;
      const Vec3 normal = FromBullet(hit->normal);
      const Vec3 across(normal.x, 0.0f, normal.z);
      motion *= 1.0f - travelled / length;
      if (across.Magnitude() < MIN_WALL_LEAN) {
        // Ground or ceiling grazed by the skin is not in the way: off it, and on with the motion.
        position += normal * CONTACT_GAP;
        continue;
      }
      flags = flags | CollisionFlags::Sides;
      const Vec3 wall = across.Normalized();
      position += wall * CONTACT_GAP;
      motion = Vec3::ProjectOnPlane(motion, wall);
      motion.y = 0;
      const Vec3 direction = motion.Normalized();
      for (const Vec3& earlier : walls) {
        if (Vec3::Dot(direction, earlier) < -CORNER_TOLERANCE) return position;
      }
      walls.push_back(wall);
      if (Vec3::Dot(motion, intended) <= 0) break;  // would turn back
    }
    return position;
  }

  // Straight down until walkable ground; steep ground is slid down. Ground found up to snap
  // further down is stepped down to (walking down a slope keeps the feet on it).
  Vec3 Fall(Vec3 position, float distance, float snap, Result& result) const {
    Vec3 motion = Vec3::Down() * distance;
    for (int i = 0; i < MAX_SLIDES && motion.Magnitude() >= MIN_MOVE; ++i) {
      const float length = motion.Magnitude();
      const Vec3 direction = motion / length;
      const float probe = i == 0 ? std::max(snap, GROUND_PROBE) : GROUND_PROBE;
      std::optional<QueryHit> hit;
      const float travelled = Cast(position, direction * (length + probe), &hit);
      if (!hit) {
        position += motion;
        break;
      }
      position += direction * travelled;
      result.flags = result.flags | CollisionFlags::Below;
      const Vec3 normal = FromBullet(hit->normal);
      if (Walkable(normal) || OnTheEdgeOfWalkableGround(*hit, position)) {
        if (!Walkable(normal)) result.edgeHeight = hit->point.y();
        result.onWalkableGround = true;
        position.y += CONTACT_GAP;
        break;
      }
      position += normal * CONTACT_GAP;
      motion = Vec3::ProjectOnPlane(direction * std::max(length - travelled, 0.0f), normal);
    }
    return position;
  }

  // The contact normal of an edge leans even when the face beyond it is flat: a contact that looks
  // too steep is checked against the face just beyond it.
  bool OnTheEdgeOfWalkableGround(const QueryHit& hit, const Vec3& center) const {
    const Vec3 point = FromBullet(hit.point);
    const Vec3 away = Vec3(point.x - center.x, 0.0f, point.z - center.z).Normalized();
    const Vec3 origin = point + away * FACE_PROBE + Vec3::Up() * FACE_PROBE;
    const std::optional<QueryHit> face =
        physics_.RayTest(ToBullet(origin), ToBullet(origin + Vec3::Down() * (2.0f * FACE_PROBE)), filter_);
    return face && Walkable(FromBullet(face->normal));
  }

  PhysicsState& physics_;
  const QueryFilter& filter_;
  const btConvexShape& shape_;
  float minWalkableY_;
};

}  // namespace

void CharacterController::SetRadius(float radius) {
  radius_ = radius;
  ShapeChanged();
}

void CharacterController::SetHeight(float height) {
  height_ = height;
  ShapeChanged();
}

std::unique_ptr<ColliderShape> CharacterController::CreateShape(const Vec3& scale) const {
  const float radius = CapsuleRadius(radius_, scale);
  const float height = CapsuleHeight(height_, scale);
  auto shape = std::make_unique<ColliderShape>();
  shape->shape = std::make_unique<btCapsuleShape>(radius, std::max(height - 2.0f * radius, 0.0f));
  shape->offset = Vec3::Scale(center(), scale);
  shape->upright = true;
  shape->attachable = false;
  shape->moving = true;
  return shape;
}

CollisionFlags CharacterController::Move(const Vec3& displacement) {
  ColliderState* self = state();
  if (!self || !self->object) return CollisionFlags::None;
  PhysicsState& physics = *self->owner;
  Transform& t = transform();
  const Vec3 startPosition = t.position();
  const Vec3 start = FromBullet(physics.ColliderFrame(*self).getOrigin());

  QueryFilter filter;
  filter.hitTriggers = false;
  filter.ignoredRoot = &t;
  filter.mover = self;

  // Sweeps use the capsule grown by the skin, so that the capsule itself stays that far away.
  const float skin = std::max(skinWidth_, MIN_SKIN);
  const float radius = CapsuleRadius(radius_, self->scale);
  const float height = CapsuleHeight(height_, self->scale);
  btCapsuleShape sweepShape(radius + skin, std::max(height - 2.0f * radius, 0.0f));

  // First get the grown capsule out of anything that came into it (something that moved, or a
  // sweep that missed), back to the contact gap: sweeps starting inside the skin of a surface
  // stop at once whatever way they go along it.
  // A body moved by forces that came into it is pushed out by the physics step instead: it never
  // shoves the character.
  btCollisionObject probe;
  probe.setCollisionShape(&sweepShape);
  QueryFilter solid = filter;
  solid.ignoreDynamicBodies = true;
  const auto depenetrate = [&](Vec3 center) {
    for (int pass = 0; pass < DEPENETRATION_PASSES; ++pass) {
      probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBullet(center)));
      std::vector<std::pair<btVector3, float>> penetrations;
      physics.Overlap(probe, solid, &penetrations);
      if (penetrations.empty()) break;
      const auto deepest = std::max_element(penetrations.begin(), penetrations.end(),
                                            [](const auto& a, const auto& b) { return a.second < b.second; });
      center += FromBullet(deepest->first) * (deepest->second + CONTACT_GAP);
    }
    return center;
  };
  const Vec3 center = depenetrate(start);

  const Mover mover(physics, filter, sweepShape, slopeLimit_);
  const Vec3 horizontal(displacement.x, 0.0f, displacement.z);
  const float vertical = displacement.y;
  // Walking on the ground goes down as much as the steepest walkable slope falls over the move.
  const bool stepping = isGrounded() && horizontal.Magnitude() >= MIN_MOVE && vertical <= 0;
  const float slope = stepping ? horizontal.Magnitude() *
                                     std::tan(std::clamp(slopeLimit_, 0.0f, MAX_SLOPE_LIMIT) * Mathf::DEG2RAD)
                               : 0.0f;
  Mover::Result result = mover.Attempt(center, horizontal, vertical, 0.0f, slope);
  if (stepping && HasAny(result.flags, CollisionFlags::Sides)) {
    // Blocked on the level: lifted by the step offset and by as much as that slope rises, it may
    // climb a step or a slope. The lift counts only if it ends higher on walkable ground, and on an
    // edge no higher than a step above the feet.
    const float feet = center.y - std::max(0.5f * height, radius) - skin;
    const Mover::Result lifted =
        mover.Attempt(center, horizontal, vertical, std::max(stepOffset_, 0.0f) + slope, slope);
    if (lifted.onWalkableGround && lifted.center.y > result.center.y + CONTACT_GAP &&
        lifted.edgeHeight <= feet + std::max(stepOffset_, 0.0f)) {
      result = lifted;
    }
  }

  // Sweeps along long boxes now and then miss them: what the capsule went into is left again.
  result.center = depenetrate(result.center);

  const Vec3 moved = result.center - start;
  t.SetPosition(startPosition + moved);
  self->changeCount = t.changeCount();
  self->object->setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBullet(result.center)));
  physics.world.updateSingleAabb(self->object.get());
  const float dt = world().time().deltaTime;
  velocity_ = dt > 0 ? moved / dt : Vec3::Zero();
  collisionFlags_ = result.flags;
  return collisionFlags_;
}

}  // namespace engine
