#pragma once

#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/WorldSystem.h"
#include "engine/templates/ComponentType.h"
#include "engine/templates/FieldCodec.h"

namespace engine {

class World;

// The names an enum may be written with in content.
struct EnumNames {
  std::string typeName;
  std::vector<std::pair<std::string, int>> values;
};

// Adds fields to a registered component type:
//   registry.Register<Mover>("Mover").Field("speed", &Mover::speed).Field("target", &Mover::target);
template <class T>
class ComponentTypeBuilder {
 public:
  explicit ComponentTypeBuilder(ComponentType& type) : type_(type) {}

  // A public data member of T (or of a base of T) of a supported field type (see FieldCodec).
  template <class V, class C>
  ComponentTypeBuilder& Field(std::string name, V C::*member) {
    static_assert(std::is_base_of_v<C, T>, "the member belongs to another class");
    FieldInfo field{std::move(name), FieldTypeOf<V>(), nullptr, nullptr};
    if constexpr (ObjectFieldType<V>) field.accepts = &FieldCodec<typename FieldItem<V>::Type>::Accepts;
    field.assign = [member](Component& component, const FieldValue& value) {
      ReadField(static_cast<T&>(component).*member, value);
    };
    type_.AddField(std::move(field));
    return *this;
  }

  // A value content sets through code rather than a data member: setter(T&, const V&) with V a
  // supported field type. Setters run once the component is on its object, before it wakes.
  template <class V, class F>
  requires std::is_invocable_v<F, T&, const V&> ComponentTypeBuilder& Property(std::string name, F setter) {
    FieldInfo field{std::move(name), FieldTypeOf<V>(), nullptr, nullptr};
    if constexpr (ObjectFieldType<V>) field.accepts = &FieldCodec<typename FieldItem<V>::Type>::Accepts;
    field.assign = [setter](Component& component, const FieldValue& value) {
      V read{};
      ReadField(read, value);
      setter(static_cast<T&>(component), read);
    };
    type_.AddField(std::move(field));
    return *this;
  }

  // A string (or list of strings) that names a template; the template must exist.
  template <class V, class C>
  requires std::is_same_v<V, std::string> || std::is_same_v<V, std::vector<std::string>> ComponentTypeBuilder&
  TemplateField(std::string name, V C::*member) {
    static_assert(std::is_base_of_v<C, T>, "the member belongs to another class");
    FieldInfo field{std::move(name), {FieldKind::TemplateName, IsFieldList<V>::value}, nullptr, nullptr};
    field.assign = [member](Component& component, const FieldValue& value) {
      ReadField(static_cast<T&>(component).*member, value);
    };
    type_.AddField(std::move(field));
    return *this;
  }

 private:
  ComponentType& type_;
};

// The component types of one world that content files may name (world.Get<ComponentRegistry>()).
// Holds the engine's own components from the start (RegisterEngineComponents).
class ComponentRegistry : public WorldService {
 public:
  explicit ComponentRegistry(World& world);

  // A second registration under the same name replaces the first (with a warning).
  template <class T>
  ComponentTypeBuilder<T> Register(std::string name) {
    static_assert(std::is_base_of_v<Component, T> && std::is_default_constructible_v<T>,
                  "content components derive from Component and are default-constructible");
    auto type = std::make_shared<ComponentType>(
        std::move(name), typeid(T), [] { return std::unique_ptr<Component>(Component::New<T>()); });
    ComponentType& added = *type;
    Add(std::move(type));
    return ComponentTypeBuilder<T>(added);
  }

  // Names for the values of an enum used in fields; fields of enums without names take ints only.
  template <class E>
  requires std::is_enum_v<E>
  void RegisterEnum(std::string typeName, std::initializer_list<std::pair<const char*, E>> values) {
    EnumNames& names = enums_[typeid(E)];
    names.typeName = std::move(typeName);
    names.values.clear();
    for (const auto& [name, value] : values) names.values.emplace_back(name, static_cast<int>(value));
  }

  std::shared_ptr<const ComponentType> Find(std::string_view name) const;
  const EnumNames* FindEnum(std::type_index type) const;
  // The registered name of a component type, for messages.
  std::string NameOf(std::type_index type) const;

 private:
  void Add(std::shared_ptr<ComponentType> type);

  World& world_;
  std::map<std::string, std::shared_ptr<ComponentType>, std::less<>> types_;
  std::unordered_map<std::type_index, EnumNames> enums_;
};

}  // namespace engine
