#pragma once

#include <functional>
#include <string>
#include <string_view>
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
  std::vector<std::pair<std::string, std::function<void()>>> methods_;
};

}  // namespace engine
