#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/Object.h"
#include "engine/WorldSystem.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

namespace engine {

class GameObject;
class World;

// Reusable instances of templates, one pool per template name (world.Get<ObjectPool>()). Spawning
// from a pool with a free instance creates nothing: the instance is placed, its root's scale reset
// to the template's, and activated. Recycled instances are deactivated and wait at the top of the
// hierarchy. Instances are scene objects: a scene load destroys them and their pool forgets them.
class ObjectPool : public WorldSystem {
 public:
  explicit ObjectPool(World& world) : world_(world) {}

  // Creates inactive instances until the pool holds count (never beyond its limit). False when
  // the template cannot be spawned.
  bool Prewarm(std::string_view templateName, size_t count);
  // The most instances the pool may hold; a spawn with all of them in use is refused (logged).
  // 0, the default, lets the pool grow as needed.
  void SetLimit(std::string_view templateName, size_t maxInstances);

  // A free instance, or a new one; null when the limit is reached or the template is refused.
  GameObject* Spawn(std::string_view templateName, const Vec3& position, const Quat& rotation);
  // Returns an instance to its pool; an object that came from no pool is destroyed.
  void Recycle(GameObject& object);
  // The same after delay seconds, unless the instance is recycled and spawned again meanwhile.
  void Recycle(GameObject& object, float delay);

  void AfterUpdate() override;

 private:
  struct Instance {
    Ref<GameObject> object;
    uint64_t id;
    uint64_t spawnCount = 0;  // tells a delayed recycle whether it still concerns this use
    bool free = true;
  };
  struct Pool {
    std::string templateName;
    size_t limit = 0;
    Vec3 scale = Vec3::One();  // of the template's root
    std::vector<Instance> instances;
  };
  struct DelayedRecycle {
    double due;
    Ref<GameObject> object;
    uint64_t spawnCount;
  };

  Pool& PoolFor(std::string_view templateName);
  Instance* Create(Pool& pool);
  // Forgets instances destroyed meanwhile (with their scene, for one).
  void Prune(Pool& pool);
  Instance* Find(const GameObject& object, Pool** pool = nullptr);

  World& world_;
  std::map<std::string, Pool, std::less<>> pools_;
  std::unordered_map<uint64_t, Pool*> poolOf_;  // object id -> its pool
  std::vector<DelayedRecycle> delayed_;
};

}  // namespace engine
