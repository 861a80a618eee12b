/*
 * Maps names to component types and enum types to their value names, so that content can be read
 * by name. The constructor registers the engine's own components, and later registrations go
 * through the same Add.
 */
#include "engine/templates/ComponentRegistry.h"

#include "engine/World.h"
#include "engine/templates/EngineComponents.h"

namespace engine {

ComponentRegistry::ComponentRegistry(World& world) : world_(world) {
  RegisterEngineComponents(*this);
}

void ComponentRegistry::Add(std::shared_ptr<ComponentType> type) {
  auto [it, added] = types_.try_emplace(type->name(), type);
  if (!added) {
    world_.logger().Write(LogLevel::Warning, "component type " + type->name() + " registered again");
    // Parsed files that share the old type keep it alive; only later lookups get the new one.
    it->second = std::move(type);
  }
}

std::shared_ptr<const ComponentType> ComponentRegistry::Find(std::string_view name) const {
  auto it = types_.find(name);
  return it == types_.end() ? nullptr : it->second;
}

const EnumNames* ComponentRegistry::FindEnum(std::type_index type) const {
  auto it = enums_.find(type);
  return it == enums_.end() ? nullptr : &it->second;
}

std::string ComponentRegistry::NameOf(std::type_index type) const {
  if (type == typeid(GameObject)) return "GameObject";
  if (type == typeid(Transform)) return "Transform";
  // The map is sorted, so a type registered under two names is reported by the alphabetically
  // first.
  for (const auto& [name, registered] : types_) {
    if (registered->type() == type) return name;
  }
  return type.name();
}

}  // namespace engine
