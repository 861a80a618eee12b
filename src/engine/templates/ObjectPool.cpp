/*
 * Keeps instances of templates for reuse, in one pool per template name. Spawn and Prewarm get
 * their pool from PoolFor, drop dead entries with Prune and build what is lacking with Create,
 * while Recycle finds an object's entry through poolOf_ and marks it free. The pointers in poolOf_
 * stay valid because a std::map never moves its elements. Delayed recycles wait in delayed_ until
 * AfterUpdate finds them due.
 */
#include "engine/templates/ObjectPool.h"

#include <algorithm>
#include <optional>

#include "engine/World.h"
#include "engine/templates/Templates.h"

namespace engine {

namespace {
// Tolerance for comparing accumulated frame times with due times.
constexpr double TIME_EPSILON = 1e-7;
}  // namespace

ObjectPool::Pool& ObjectPool::PoolFor(std::string_view templateName) {
  auto it = pools_.find(templateName);
  if (it == pools_.end()) {
    it = pools_.emplace(std::string(templateName), Pool{}).first;
    it->second.templateName = it->first;
  }
  return it->second;
}

// The new entry starts out free. The returned pointer leads into a vector, so it holds only until
// that pool next gains or loses an instance.
ObjectPool::Instance* ObjectPool::Create(Pool& pool) {
  GameObject* object = world_.Get<Templates>().Instantiate(pool.templateName, nullptr, std::nullopt, false);
  if (!object) return nullptr;
  pool.scale = object->transform().localScale();
  pool.instances.push_back({Ref<GameObject>(object), object->id()});
  poolOf_[object->id()] = &pool;
  return &pool.instances.back();
}

void ObjectPool::Prune(Pool& pool) {
  std::erase_if(pool.instances, [&](const Instance& instance) {
    // The entry keeps its own copy of the id because the object may already be gone when its
    // poolOf_ record has to be erased.
    if (instance.object && !instance.object->IsBeingDestroyed()) return false;
    poolOf_.erase(instance.id);
    return true;
  });
}

ObjectPool::Instance* ObjectPool::Find(const GameObject& object, Pool** pool) {
  auto it = poolOf_.find(object.id());
  if (it == poolOf_.end()) return nullptr;
  for (Instance& instance : it->second->instances) {
    if (instance.id == object.id()) {
      if (pool) *pool = it->second;
      return &instance;
    }
  }
  return nullptr;
}

bool ObjectPool::Prewarm(std::string_view templateName, size_t count) {
  Pool& pool = PoolFor(templateName);
  Prune(pool);
  // The limit wins over count without counting as a failure: with a limit of 3 and a count of 5
  // this stops at 3 and returns true.
  while (pool.instances.size() < count && (pool.limit == 0 || pool.instances.size() < pool.limit)) {
    if (!Create(pool)) return false;
  }
  return true;
}

void ObjectPool::SetLimit(std::string_view templateName, size_t maxInstances) {
  PoolFor(templateName).limit = maxInstances;
}

GameObject* ObjectPool::Spawn(std::string_view templateName, const Vec3& position, const Quat& rotation) {
  Pool& pool = PoolFor(templateName);
  Prune(pool);
  auto free =
      std::find_if(pool.instances.begin(), pool.instances.end(), [](const Instance& i) { return i.free; });
  Instance* instance = free == pool.instances.end() ? nullptr : &*free;
  if (!instance) {
    if (pool.limit > 0 && pool.instances.size() >= pool.limit) {
      world_.logger().Write(LogLevel::Warning, "pool " + pool.templateName + " has all its " +
                                                   std::to_string(pool.limit) +
                                                   " instances in use: spawn refused");
      return nullptr;
    }
    instance = Create(pool);
    if (!instance) return nullptr;
  }
  // The entry is updated before SetActive, so a nested spawn during activation cannot pick the
  // same instance. After this only the object reference is used, as the vector may have moved.
  instance->free = false;
  ++instance->spawnCount;
  GameObject& object = *instance->object;
  object.transform().SetParent(nullptr);
  object.transform().SetPositionAndRotation(position, rotation);
  object.transform().SetLocalScale(pool.scale);
  object.SetActive(true);
  return &object;
}

void ObjectPool::Recycle(GameObject& object) {
  if (object.IsBeingDestroyed()) return;
  Instance* instance = Find(object);
  if (!instance) {
    world_.logger().Write(LogLevel::Warning,
                          "Recycle: " + object.name() + " came from no pool and is destroyed");
    world_.Destroy(object);
    return;
  }
  if (instance->free) return;
  instance->free = true;  // first, so that a recycle from its own OnDisable does nothing
  object.SetActive(false);
  object.transform().SetParent(nullptr);
}

void ObjectPool::Recycle(GameObject& object, float delay) {
  if (delay <= 0) {
    Recycle(object);
    return;
  }
  const Instance* instance = Find(object);
  // The current spawnCount is stored with the request. If it is 3 now and the instance is recycled
  // and spawned again, the count becomes 4 and AfterUpdate skips the request.
  delayed_.push_back(
      {world_.time().time + delay, Ref<GameObject>(&object), instance ? instance->spawnCount : 0});
}

void ObjectPool::AfterUpdate() {
  const double now = world_.time().time;
  // Index loop: a recycled object's OnDisable may queue another delayed recycle.
  for (size_t i = 0; i < delayed_.size(); ++i) {
    if (delayed_[i].due > now + TIME_EPSILON) continue;
    GameObject* object = delayed_[i].object.Get();
    const uint64_t spawnCount = delayed_[i].spawnCount;
    // The fields are copied out first because Recycle may grow delayed_ and move its entries.
    // Clearing the reference marks this one as handled for the erase below.
    delayed_[i].object = Ref<GameObject>();
    if (!object) continue;
    const Instance* instance = Find(*object);
    if (instance && instance->spawnCount != spawnCount) continue;  // spawned again since
    Recycle(*object);
  }
  std::erase_if(delayed_, [](const DelayedRecycle& d) { return !d.object; });
}

}  // namespace engine
