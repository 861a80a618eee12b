/*
 * Gives behaviours their access to the object and world that own them, and hands routines and
 * delayed calls on to the world. What it keeps itself is the enabled flag and a table of methods
 * by name, which ExposeMethod fills and CallMethod searches.
 */
#include "engine/Component.h"

#include "engine/GameObject.h"
#include "engine/World.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const {
  return owner_->transform();
}

World& Component::world() const {
  return owner_->world();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Enabling a component on an inactive object reports false, so the flag changes but the
  // component does not count as live.
  if (!destroying_) world().NotifyEnabled(*this, enabled && owner_->activeInHierarchy());
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && owner_->activeInHierarchy();
}

RoutineId Component::StartRoutine(Routine routine) {
  // No routine starts on an inactive or dying component; the caller gets a default id.
  if (destroying_ || !owner_->activeInHierarchy()) return {};
  return world().StartRoutine(*this, std::move(routine));
}

void Component::StopRoutine(RoutineId id) {
  world().StopRoutine(*this, id);
}

void Component::StopAllRoutines() {
  world().StopRoutines(*this);
}

void Component::Invoke(std::string_view method, float delay) {
  world().Invoke(*this, method, delay, 0);
}

void Component::InvokeRepeating(std::string_view method, float delay, float rate) {
  // A zero or negative rate becomes 0, the value Invoke passes for a single call.
  world().Invoke(*this, method, delay, rate > 0 ? rate : 0);
}

void Component::CancelInvoke() {
  world().CancelInvoke(*this, "");
}

void Component::CancelInvoke(std::string_view method) {
  world().CancelInvoke(*this, method);
}

bool Component::IsInvoking() const {
  return world().IsInvoking(*this, "");
}

bool Component::IsInvoking(std::string_view method) const {
  return world().IsInvoking(*this, method);
}

void Component::ExposeMethod(std::string name, std::function<void()> method) {
  // Exposing a name again replaces its method, so each name occurs once in the table.
  for (auto& [existing, call] : methods_) {
    if (existing == name) {
      call = std::move(method);
      return;
    }
  }
  methods_.emplace_back(std::move(name), std::move(method));
}

bool Component::HasMethod(std::string_view name) const {
  for (const auto& entry : methods_) {
    if (entry.first == name) return true;
  }
  return false;
}

bool Component::CallMethod(std::string_view name) {
  for (auto& [existing, call] : methods_) {
    if (existing == name) {
      World::Scope scope(world());
      World::Busy busy(world());
      // Running the entry in place could destroy the function during its own call, if the table
      // grows or the entry is replaced.
      auto method = call;  // the call may expose or replace methods
      method();
      return true;
    }
  }
  return false;
}

}  // namespace engine
