#pragma once

#include <btBulletCollisionCommon.h>

namespace engine {

// Walks the broadphase along a ray and works out where the ray meets each shape it passes: boxes and
// spheres (alone or as parts of a rigid body) exactly and at once, anything else through Bullet's own
// narrowphase. A ray that starts inside a shape does not hit that shape. Hits go to `results` as
// btCollisionWorld::rayTest would give them (a part's index in m_localShapeInfo->m_triangleIndex).
class RayCaster : public btBroadphaseRayCallback {
 public:
  RayCaster(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& results);

  void Cast(const btCollisionWorld& world);
  bool process(const btBroadphaseProxy* proxy) override;

 private:
  void CastShape(const btCollisionObject& object, const btCollisionShape& shape, const btTransform& frame,
                 int part);
  void Report(const btCollisionObject& object, int part, btScalar fraction, const btVector3& normal);

  btVector3 from_;
  btVector3 to_;
  btCollisionWorld::RayResultCallback& results_;
};

}  // namespace engine
