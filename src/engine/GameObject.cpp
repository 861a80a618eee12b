/*
 * Owns a scene object's components and keeps its cached active state in step with its parents.
 * Changes to the object's own flag or its parent both lead to RefreshActive, which works down the
 * tree.
 */
#include "engine/GameObject.h"

#include "engine/World.h"

namespace engine {

GameObject::GameObject(World& world, uint64_t id, std::string name)
    : world_(world), id_(id), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::SetLayer(int layer) {
  if (layer >= 0 && layer < LAYER_COUNT) layer_ = layer;
}

Component& GameObject::Attach(std::unique_ptr<Component> component) {
  Component& added = *component;
  // The owner must be set before the world is told, because the component's transform() and
  // world() go through it.
  added.owner_ = this;
  components_.push_back(std::move(component));
  world_.OnComponentAdded(added);
  return added;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActive();
}

void GameObject::OnParentChanged() {
  RefreshActive();
}

void GameObject::RefreshActive() {
  const Transform* parent = transform_.parent();
  // Reads the parent's cached flag, so a parent must be updated before its children; the recursion
  // at the end keeps that order.
  const bool now = activeSelf_ && (!parent || parent->gameObject().activeInHierarchy_);
  if (now != activeInHierarchy_) {
    World::Busy busy(world_);
    activeInHierarchy_ = now;
    // Index loop: a hook may add components to this object.
    for (size_t i = 0; i < components_.size(); ++i) {
      Component& c = *components_[i];
      if (c.destroying_) continue;
      if (now && !c.awoken_) {
        // While a spawn batch is open, components not yet awoken are left asleep here.
        if (world_.spawnBatchDepth_ == 0) world_.Wake(c);
      } else {
        world_.NotifyEnabled(c, now && c.enabled_);
      }
      if (!now) world_.StopRoutines(c);
    }
  }
  for (Transform* child : transform_.children()) child->gameObject().RefreshActive();
}

void GameObject::SendMessage(std::string_view method) {
  World::Busy busy(world_);
  // Indexed because a called method may add components, which can reallocate the list.
  for (size_t i = 0; i < components_.size(); ++i) {
    if (!components_[i]->destroying_) components_[i]->CallMethod(method);
  }
}

}  // namespace engine
