#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Transform.h"

namespace engine {

class World;

// A scene object: a name, a tag, a layer, a transform and components. Created by World and
// destroyed by World::Destroy at the end of the frame, with its children.
class GameObject : public Object {
 public:
  static constexpr int LAYER_COUNT = 32;

  GameObject(World& world, uint64_t id, std::string name);
  ~GameObject() override;

  World& world() const { return world_; }
  uint64_t id() const { return id_; }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void SetLayer(int layer);

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  bool IsBeingDestroyed() const { return destroying_; }

  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto component = Component::New<T>(std::forward<Args>(args)...);
    T& added = *component;
    Attach(std::move(component));
    return added;
  }
  // Takes a component built elsewhere (the template loader builds them by type name).
  Component& AddComponent(std::unique_ptr<Component> component) { return Attach(std::move(component)); }

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> found;
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) found.push_back(t);
    }
    return found;
  }
  // This object first, then its parents.
  template <class T>
  T* GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent()) {
      if (T* found = t->gameObject().GetComponent<T>()) return found;
    }
    return nullptr;
  }
  // This object first, then its descendants depth first; inactive ones only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* found = GetComponent<T>()) return found;
    for (const Transform* child : transform_.children()) {
      if (T* found = child->gameObject().GetComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> found;
    CollectInChildren(found, includeInactive);
    return found;
  }

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Calls the method of that name on every component of this object that exposes one.
  void SendMessage(std::string_view method);

 private:
  friend class World;
  friend class Transform;
  friend class Component;

  Component& Attach(std::unique_ptr<Component> component);
  void OnParentChanged();
  // Recomputes activeInHierarchy below here and tells components that became (in)active.
  void RefreshActive();

  template <class T>
  void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (T* t : GetComponents<T>()) found.push_back(t);
    for (const Transform* child : transform_.children()) {
      child->gameObject().CollectInChildren(found, includeInactive);
    }
  }

  World& world_;
  uint64_t id_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroying_ = false;
  bool surviveSceneLoad_ = false;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Component::GetComponent() const {
  return owner_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInParent() const {
  return owner_->GetComponentInParent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return owner_->GetComponentInChildren<T>(includeInactive);
}

}  // namespace engine
