/*
 * Casts one ray through a Bullet world and hands the hits to the caller's callback. Cast starts
 * the broadphase walk, which calls process for the objects whose bounds the ray may cross; process
 * applies the caller's filter and passes the shape to CastShape. That picks a method by shape type
 * and goes through a compound child by child, calling itself for children that are not boxes. The
 * callback's closest hit fraction is shared by all of this: it is read before a hit is passed on
 * and lowered by callbacks that keep only the nearest.
 */
#include "engine/physics/RayCaster.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace engine {

namespace {

// The fraction runs from 0 at the ray's start to 1 at its end.
struct RayHit {
  btScalar fraction;
  btVector3 normal;  // in the frame the ray was given in
};

// The ray from `a` to `b` against the box of half extents `half` centred on the origin (slabs).
std::optional<RayHit> RayBox(const btVector3& a, const btVector3& b, const btVector3& half) {
  const btVector3 d = b - a;
  btScalar enter = -std::numeric_limits<btScalar>::infinity();
  btScalar exit = std::numeric_limits<btScalar>::infinity();
  int axis = -1;
  for (int k = 0; k < 3; ++k) {
    // A ray parallel to this pair of faces can't be divided by its zero step: it either misses
    // outright or leaves the decision to the other axes.
    if (std::fabs(d[k]) < SIMD_EPSILON) {
      if (a[k] < -half[k] || a[k] > half[k]) return std::nullopt;
      continue;
    }
    // Fractions at which the ray crosses the two faces of this axis. From x = -3 to x = 1 against
    // a half extent of 1 they are 0.5 and 1, so the ray enters at 0.5.
    const btScalar t1 = (-half[k] - a[k]) / d[k];
    const btScalar t2 = (half[k] - a[k]) / d[k];
    const btScalar nearT = std::min(t1, t2);
    // The last slab entered is where the box begins, and its axis gives the normal. On a tie, as
    // at an edge, the lower axis wins.
    if (nearT > enter) {
      enter = nearT;
      axis = k;
    }
    exit = std::min(exit, std::max(t1, t2));
  }
  // Starting inside (enter < 0) or passing by or short of the box is no hit.
  if (axis < 0 || enter < 0 || enter > exit || enter > 1) return std::nullopt;
  btVector3 normal(0, 0, 0);
  normal[axis] = d[axis] > 0 ? -1 : 1;
  return RayHit{enter, normal};
}

// Strict on purpose: a point on a face is not inside, so RayBox can still report a hit at fraction
// 0 for a ray heading inwards.
bool Inside(const btVector3& point, const btVector3& half) {
  return std::fabs(point.x()) < half.x() && std::fabs(point.y()) < half.y() &&
         std::fabs(point.z()) < half.z();
}

// Solves |m + t d| = radius for the smaller t, the entry point. From x = -5 to x = 5 against
// radius 1 at the origin: c = 24, dd = 100, md = -50, the discriminant is 100 and t = (50 - 10) /
// 100 = 0.4, which is x = -1.
std::optional<RayHit> RaySphere(const btVector3& a, const btVector3& b, const btVector3& centre,
                                btScalar radius) {
  const btVector3 d = b - a;
  const btVector3 m = a - centre;
  const btScalar c = m.length2() - radius * radius;
  const btScalar dd = d.length2();
  if (c < 0 || dd < SIMD_EPSILON) return std::nullopt;  // inside, or no ray at all
  const btScalar md = m.dot(d);
  const btScalar discriminant = md * md - dd * c;
  if (discriminant < 0) return std::nullopt;
  const btScalar t = (-md - std::sqrt(discriminant)) / dd;
  if (t < 0 || t > 1) return std::nullopt;
  return RayHit{t, (m + d * t) / radius};
}

// Passes Bullet's hits on a part of a compound to the caller's results with the part's index.
class PartResults : public btCollisionWorld::RayResultCallback {
 public:
  PartResults(btCollisionWorld::RayResultCallback& results, const btCollisionObject& object, int part)
      : results_(results), object_(object), part_(part) {
    // Starting from the caller's flags and closest fraction lets Bullet discard hits that are
    // already too far.
    m_flags = results.m_flags;
    m_closestHitFraction = results.m_closestHitFraction;
  }
  bool needsCollision(btBroadphaseProxy*) const override { return true; }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
    btCollisionWorld::LocalShapeInfo info{-1, part_};
    // Replaces whatever index Bullet gave, such as a mesh triangle, with the part's index; a shape
    // that is no part keeps Bullet's own.
    if (part_ >= 0) result.m_localShapeInfo = &info;
    result.m_collisionObject = &object_;
    results_.addSingleResult(result, normalInWorldSpace);
    // The caller decides whether a hit shortens the ray: a callback that collects everything
    // leaves the fraction alone, so it is read back and not assumed.
    m_closestHitFraction = results_.m_closestHitFraction;
    return m_closestHitFraction;
  }

 private:
  btCollisionWorld::RayResultCallback& results_;
  const btCollisionObject& object_;
  int part_;
};

}  // namespace

RayCaster::RayCaster(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& results)
    : from_(from), to_(to), results_(results) {
  const btVector3 direction = (to - from).normalized();
  for (int k = 0; k < 3; ++k) {
    // The broadphase tests bounds with these inverses, signs and the ray's length. A zero
    // component gets a huge inverse in place of a division by zero.
    m_rayDirectionInverse[k] = direction[k] == 0 ? BT_LARGE_FLOAT : 1 / direction[k];
    m_signs[k] = m_rayDirectionInverse[k] < 0;
  }
  m_lambda_max = direction.dot(to - from);
}

void RayCaster::Cast(const btCollisionWorld& world) {
  if (from_ == to_) return;
  // Bullet's broadphase walk is const in all but name (its own rayTest is a const member).
  const_cast<btBroadphaseInterface*>(world.getBroadphase())->rayTest(from_, to_, *this);
}

bool RayCaster::process(const btBroadphaseProxy* proxy) {
  // Nothing can be nearer than a hit at 0, so further objects are skipped.
  if (results_.m_closestHitFraction == 0) return false;
  const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  if (!results_.needsCollision(const_cast<btBroadphaseProxy*>(proxy))) return true;
  CastShape(*object, *object->getCollisionShape(), object->getWorldTransform(), -1);
  return true;
}

// `part` is the child's index in the object's compound, or -1 when the shape is the object's own.
void RayCaster::CastShape(const btCollisionObject& object, const btCollisionShape& shape,
                          const btTransform& frame, int part) {
  switch (shape.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
      const btTransform toLocal = frame.inverse();
      const auto& box = static_cast<const btBoxShape&>(shape);
      // Frames only rotate and move, so the fraction found in the box's frame holds in the world
      // too; just the normal needs turning back.
      if (auto hit = RayBox(toLocal(from_), toLocal(to_), box.getHalfExtentsWithMargin())) {
        Report(object, part, hit->fraction, frame.getBasis() * hit->normal);
      }
      return;
    }
    case SPHERE_SHAPE_PROXYTYPE: {
      const auto& sphere = static_cast<const btSphereShape&>(shape);
      if (auto hit = RaySphere(from_, to_, frame.getOrigin(), sphere.getRadius())) {
        Report(object, part, hit->fraction, hit->normal);
      }
      return;
    }
    case COMPOUND_SHAPE_PROXYTYPE: {
      // The children whose boxes the ray passes, from the compound's box tree. Boxes that share a user
      // pointer are the pieces of one collider's box: a ray that starts inside one of them meets none of
      // them, not even a face where two meet inside the box.
      struct Children : btDbvt::ICollide {
        Children(RayCaster& caster, const btCollisionObject& object, const btCompoundShape& compound,
                 const btTransform& frame)
            : caster(caster), object(object), compound(compound), frame(frame) {}
        void Process(const btDbvtNode* leaf) override { Visit(leaf->dataAsInt); }
        void Visit(int i) {
          const btCollisionShape& child = *compound.getChildShape(i);
          const btTransform childFrame = frame * compound.getChildTransform(i);
          // Other shapes can be reported at once. Box hits wait in `hits`, because a piece visited
          // later may turn out to hold the ray's start.
          if (child.getShapeType() != BOX_SHAPE_PROXYTYPE) {
            caster.CastShape(object, child, childFrame, i);
            return;
          }
          const btTransform toLocal = childFrame.inverse();
          const btVector3 from = toLocal(caster.from_);
          const btVector3 half = static_cast<const btBoxShape&>(child).getHalfExtentsWithMargin();
          if (Inside(from, half)) {
            startedIn.push_back(child.getUserPointer());
          } else if (auto hit = RayBox(from, toLocal(caster.to_), half)) {
            hits.push_back({i, child.getUserPointer(), hit->fraction, childFrame.getBasis() * hit->normal});
          }
        }
        struct BoxHit {
          int part;
          const void* owner;
          btScalar fraction;
          btVector3 normal;
        };
        RayCaster& caster;
        const btCollisionObject& object;
        const btCompoundShape& compound;
        const btTransform& frame;
        std::vector<const void*> startedIn;
        std::vector<BoxHit> hits;
      };
      const auto& compound = static_cast<const btCompoundShape&>(shape);
      if (compound.getUserPointer()) {
        // A collider's own compound is a box built of pieces (a body's compound has no user pointer):
        // the ray meets the whole box at once.
        btVector3 min, max;
        // In its own frame the compound's bounds are the whole box. Bounds from (0, 0, 0) to (2,
        // 4, 2) give centre (1, 2, 1) and half extents (1, 2, 1).
        compound.getAabb(btTransform::getIdentity(), min, max);
        const btTransform box = frame * btTransform(btQuaternion::getIdentity(), (min + max) * 0.5f);
        const btTransform toLocal = box.inverse();
        if (auto hit = RayBox(toLocal(from_), toLocal(to_), (max - min) * 0.5f)) {
          Report(object, part, hit->fraction, box.getBasis() * hit->normal);
        }
        return;
      }
      Children children(*this, object, compound, frame);
      // The tree leads only to children whose bounds the ray crosses; without one, every child is
      // tried, with the same result.
      if (const btDbvt* tree = compound.getDynamicAabbTree()) {
        const btTransform toLocal = frame.inverse();
        btDbvt::rayTest(tree->m_root, toLocal(from_), toLocal(to_), children);
      } else {
        for (int i = 0; i < compound.getNumChildShapes(); ++i) children.Visit(i);
      }
      // Say one collider's pieces span x 0 to 1 and 1 to 2. A ray from 0.5 starts in the first and
      // meets the second at 1; both share an owner, so that inner face is dropped.
      for (const auto& hit : children.hits) {
        const auto& in = children.startedIn;
        if (std::find(in.begin(), in.end(), hit.owner) == in.end()) {
          Report(object, hit.part, hit.fraction, hit.normal);
        }
      }
      return;
    }
    default: {
      PartResults results(results_, object, part);
      btTransform from = btTransform::getIdentity();
      btTransform to = btTransform::getIdentity();
      from.setOrigin(from_);
      to.setOrigin(to_);
      btCollisionWorld::rayTestSingle(from, to, const_cast<btCollisionObject*>(&object), &shape, frame,
                                      results);
      return;
    }
  }
}

void RayCaster::Report(const btCollisionObject& object, int part, btScalar fraction,
                       const btVector3& normal) {
  // A hit as near as the closest still goes through. The shape info lives on this stack frame, so
  // a callback must copy the index and not keep the pointer.
  if (fraction > results_.m_closestHitFraction) return;
  btCollisionWorld::LocalShapeInfo info{-1, part};
  btCollisionWorld::LocalRayResult result(&object, part >= 0 ? &info : nullptr, normal, fraction);
  results_.addSingleResult(result, true);
}

}  // namespace engine
