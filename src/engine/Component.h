#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine {

class GameObject;
class Transform;
class World;
class Collider;
struct Collision;

// A behaviour attached to a scene object. The world calls its hooks in this order:
// Awake and OnEnable when added (or when its object first becomes active), Start at the beginning of
// the frame after that, then every frame FixedUpdate (per physics step), Update and LateUpdate;
// OnDisable and OnDestroy at the end. Hooks run only while the component is enabled and its object
// is active in the hierarchy. Construct components through GameObject::AddComponent; the object is
// not known in the constructor, so set-up that needs it belongs in Awake.
class Component : public Object {
 public:
  ~Component() override;

  // Builds a component of type T; the frame then calls only the frame hooks T overrides.
  template <class T, class... Args>
  static std::unique_ptr<T> New(Args&&... args);

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  World& world() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;
  bool IsBeingDestroyed() const { return destroying_; }

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerStay(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  virtual void OnCollisionEnter(const Collision&) {}
  // The last contact with that other side ended (it carries no contact points).
  virtual void OnCollisionExit(const Collision&) {}

  // Timed routines (see Routine). They end with this component, or when its object is deactivated.
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();

  // Delayed calls of a method exposed by name.
  void Invoke(std::string_view method, float delay);
  void InvokeRepeating(std::string_view method, float delay, float rate);
  void CancelInvoke();
  void CancelInvoke(std::string_view method);
  bool IsInvoking() const;
  bool IsInvoking(std::string_view method) const;

  // Methods callable by name: delayed calls, animation clip events, GameObject::SendMessage.
  bool HasMethod(std::string_view name) const;
  bool CallMethod(std::string_view name);

  // Lookups on this component's object.
  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInParent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;

 protected:
  void ExposeMethod(std::string name, std::function<void()> method);

 private:
  friend class GameObject;
  friend class World;

  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enableNotified_ = false;  // OnEnable was called and OnDisable was not yet
  bool destroying_ = false;
  // Places in the world's list of components and of those it updates, NO_SLOT when out of it.
  static constexpr size_t NO_SLOT = static_cast<size_t>(-1);
  enum FrameHook : uint8_t { FIXED_UPDATE = 1, UPDATE = 2, LATE_UPDATE = 4, ALL_FRAME_HOOKS = 7 };
  uint8_t frameHooks_ = ALL_FRAME_HOOKS;
  size_t slot_ = NO_SLOT;
  size_t liveSlot_ = NO_SLOT;
  std::vector<std::pair<std::string, std::function<void()>>> methods_;
};

// A hook counts as overridden when T declares its own (also when T keeps it private).
template <class T, class... Args>
std::unique_ptr<T> Component::New(Args&&... args) {
  auto component = std::make_unique<T>(std::forward<Args>(args)...);
  using Inherited = void (Component::*)();
  uint8_t hooks = 0;
  if constexpr (!requires { requires std::is_same_v<decltype(&T::FixedUpdate), Inherited>; })
    hooks |= FIXED_UPDATE;
  if constexpr (!requires { requires std::is_same_v<decltype(&T::Update), Inherited>; }) hooks |= UPDATE;
  if constexpr (!requires { requires std::is_same_v<decltype(&T::LateUpdate), Inherited>; })
    hooks |= LATE_UPDATE;
  component->frameHooks_ = hooks;
  return component;
}

}  // namespace engine
