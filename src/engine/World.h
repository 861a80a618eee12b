#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "core/Event.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Routine.h"
#include "engine/Time.h"
#include "engine/WorldSystem.h"

namespace engine {

struct RoutineState;

struct WorldConfig {
  std::string name = "world";
  uint64_t seed = 1;
  // Free-form settings read by the engine services ("store.path", "content.dir", ...).
  std::map<std::string, std::string> settings;
};

// One running copy of the program: its scene objects, clock, random generator, logger, services and
// singletons. A process may hold many worlds; the one being stepped is World::Current().
class World {
 public:
  static constexpr int MAX_FIXED_STEPS_PER_FRAME = 8;

  explicit World(WorldConfig config = {});
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The world being stepped (or made current by a Scope) on this thread.
  static World& Current();
  static World* TryCurrent();
  class Scope {
   public:
    explicit Scope(World& world);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    World* previous_;
  };

  const std::string& name() const { return config_.name; }
  // The seed of its random generator, for generators of their own that replay with it.
  uint64_t seed() const { return config_.seed; }
  std::string Setting(std::string_view key, std::string_view fallback = "") const;
  void SetSetting(std::string key, std::string value) { config_.settings[std::move(key)] = std::move(value); }

  // Runs one frame of the given length (see WorldSystem for the order).
  void Step(double frameTime);
  bool IsStepping() const { return stepping_; }

  const Time& time() const { return time_; }
  Random& random() { return random_; }
  Logger& logger() { return logger_; }

  // Scene objects.
  GameObject& CreateObject(std::string name, Transform* parent = nullptr);
  void Destroy(GameObject& object, float delay = 0);
  void Destroy(Component& component);
  void DontDestroyOnLoad(GameObject& object);
  // Root objects first; "a/b" descends by names.
  GameObject* Find(std::string_view path) const;
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
  template <class T>
  T* FindObjectOfType() const {
    for (const auto& object : objects_) {
      if (!object->activeInHierarchy() || object->IsBeingDestroyed()) continue;
      if (T* found = object->GetComponent<T>()) return found;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType() const {
    std::vector<T*> found;
    for (const auto& object : objects_) {
      if (!object->activeInHierarchy() || object->IsBeingDestroyed()) continue;
      for (T* t : object->GetComponents<T>()) found.push_back(t);
    }
    return found;
  }
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

  // While a batch is open, Awake and OnEnable of added components wait for its end, so a whole
  // object tree is built and its fields set before any of it wakes.
  class SpawnBatch {
   public:
    explicit SpawnBatch(World& world);
    ~SpawnBatch();
    SpawnBatch(const SpawnBatch&) = delete;
    SpawnBatch& operator=(const SpawnBatch&) = delete;

   private:
    World& world_;
  };

  // Scenes. The loader (set by the content layer) fills a scene by name and says whether it knew it.
  using SceneLoader = std::function<bool(World&, std::string_view sceneName)>;
  void SetSceneLoader(SceneLoader loader) { sceneLoader_ = std::move(loader); }
  // Replaces the current scene; objects kept by DontDestroyOnLoad stay. Inside a frame the load
  // happens at its end. False (with a log line) when the scene is unknown.
  bool LoadScene(std::string_view sceneName);
  const std::string& sceneName() const { return sceneName_; }
  core::Event<const std::string&> SceneLoaded;

  // Per-world singletons: one component registers under a type (its own class, or an interface it
  // implements so that a lower layer can reach it); a second live copy is refused.
  template <class T = void, class C>
  bool RegisterSingleton(C& component) {
    using As = std::conditional_t<std::is_void_v<T>, C, T>;
    SingletonSlot& slot = singletons_[std::type_index(typeid(As))];
    if (slot.life && slot.life.Get() != &component) return false;
    slot = {Ref<Component>(&component), static_cast<As*>(&component)};
    return true;
  }
  template <class T>
  T* Singleton() const {
    auto it = singletons_.find(std::type_index(typeid(T)));
    return it == singletons_.end() || !it->second.life ? nullptr : static_cast<T*>(it->second.object);
  }

  // Per-world engine services, created on first use with a constructor taking World&.
  template <class T>
  T& Get() {
    auto it = services_.find(std::type_index(typeid(T)));
    if (it != services_.end()) return static_cast<T&>(*it->second);
    auto service = std::make_unique<T>(*this);
    T& created = *service;
    AddService(std::type_index(typeid(T)), std::move(service));
    return created;
  }
  template <class T>
  T* Find() const {
    auto it = services_.find(std::type_index(typeid(T)));
    return it == services_.end() ? nullptr : static_cast<T*>(it->second);
  }

 private:
  friend class GameObject;
  friend class Transform;
  friend class Component;
  friend struct NextFrame;
  friend struct Seconds;
  friend struct Until;
  friend class Routine;

  struct Invocation {
    Ref<Component> target;
    std::string method;
    double due;
    float rate;  // 0 for a single call
  };

  void AddService(std::type_index type, std::unique_ptr<WorldService> service);
  void OnComponentAdded(Component& component);
  void Wake(Component& component);
  void NotifyEnabled(Component& component, bool enabled);
  // Held while the engine runs a component's hook outside a frame: a Destroy issued meanwhile waits
  // until the outermost hook has returned instead of freeing the caller under its feet.
  class Busy {
   public:
    explicit Busy(World& world) : world_(world) { ++world_.busy_; }
    ~Busy();
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

   private:
    World& world_;
  };

  void RunStarts();
  template <class Hook>
  void ForEachLive(uint8_t frameHook, Hook hook);
  template <class Hook>
  void ForEachSystem(Hook hook);
  void RunRoutines();
  void RunInvocations();
  void EndOfFrame();
  // Destroys what is pending, including what those destructions queue, then drops the remains.
  void FlushDestroys();
  void DestroyNow(GameObject& object);
  void DestroyComponentNow(Component& component);
  // Takes a component out of the world's lists (the holes close at the next Compact).
  void ForgetComponent(Component& component);
  void StartUpdating(Component& component);
  void StopUpdating(Component& component);
  void PerformSceneLoad(const std::string& sceneName);

  RoutineId StartRoutine(Component& owner, Routine routine);
  void StopRoutine(Component& owner, RoutineId id);
  void StopRoutines(const Component& owner);
  void Resume(RoutineState& state);
  void Suspend(RoutineState& state);
  void Invoke(Component& target, std::string_view method, float delay, float rate);
  void CancelInvoke(const Component& target, std::string_view method);
  bool IsInvoking(const Component& target, std::string_view method) const;

  WorldConfig config_;
  Time time_;
  Random random_;
  Logger logger_;
  bool stepping_ = false;
  int busy_ = 0;
  double fixedAccumulator_ = 0;
  uint64_t nextObjectId_ = 1;
  uint64_t lastPoseStamp_ = 0;  // stamps of transform changes, rising through the world's life

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Component*> components_;  // every live component, in the order added
  // Started and enabled components, the ones the frame's hooks run on, in the order they got there.
  std::vector<Component*> updated_;
  bool componentsHaveHoles_ = false;
  bool updatedHaveHoles_ = false;
  bool objectsDestroyed_ = false;
  std::vector<Ref<Component>> pendingStart_;
  std::vector<Ref<GameObject>> pendingDestroy_;
  std::vector<std::pair<double, Ref<GameObject>>> delayedDestroy_;
  std::vector<Ref<Component>> pendingComponentDestroy_;
  int spawnBatchDepth_ = 0;
  std::vector<Ref<Component>> batchedWakes_;

  std::vector<std::unique_ptr<RoutineState>> routines_;
  unsigned long long nextRoutineId_ = 1;
  std::vector<Invocation> invocations_;

  SceneLoader sceneLoader_;
  std::string sceneName_;
  std::string pendingScene_;
  bool hasPendingScene_ = false;

  struct SingletonSlot {
    Ref<Component> life;
    // The component as the type it registered under.
    void* object = nullptr;
  };
  std::unordered_map<std::type_index, SingletonSlot> singletons_;
  std::unordered_map<std::type_index, WorldService*> services_;
  std::vector<std::unique_ptr<WorldService>> serviceOrder_;  // owns services; destroyed in reverse order
  std::vector<WorldSystem*> systems_;
};

}  // namespace engine
