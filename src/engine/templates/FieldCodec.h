#pragma once

#include <concepts>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/templates/ComponentType.h"

namespace engine {

// How a C++ member type maps to a content field: its FieldType and how one parsed item becomes a
// value. Only the types below are supported; any other member type does not compile.
template <class V>
struct FieldCodec;

template <class V>
concept PlainFieldType = std::is_same_v<V, bool> || std::is_same_v<V, int> || std::is_same_v<V, float> ||
    std::is_same_v<V, double> || std::is_same_v<V, std::string> || std::is_same_v<V, Vec2> ||
    std::is_same_v<V, Vec3> || std::is_same_v<V, Quat> || std::is_same_v<V, Color>;

template <PlainFieldType V>
struct FieldCodec<V> {
  static FieldType Type() {
    if constexpr (std::is_same_v<V, bool>) return {FieldKind::Bool};
    if constexpr (std::is_same_v<V, int>) return {FieldKind::Int};
    if constexpr (std::is_same_v<V, float>) return {FieldKind::Float};
    if constexpr (std::is_same_v<V, double>) return {FieldKind::Double};
    if constexpr (std::is_same_v<V, std::string>) return {FieldKind::String};
    if constexpr (std::is_same_v<V, Vec2>) return {FieldKind::Vec2};
    if constexpr (std::is_same_v<V, Vec3>) return {FieldKind::Vec3};
    if constexpr (std::is_same_v<V, Quat>) return {FieldKind::Quat};
    if constexpr (std::is_same_v<V, Color>) return {FieldKind::Color};
  }
  static V Read(const FieldScalar& item) { return std::get<V>(item); }
};

template <class E>
requires std::is_enum_v<E>
struct FieldCodec<E> {
  static FieldType Type() { return {FieldKind::Enum, false, typeid(E)}; }
  static E Read(const FieldScalar& item) { return static_cast<E>(std::get<int>(item)); }
};

template <>
struct FieldCodec<GameObject*> {
  static FieldType Type() { return {FieldKind::Object, false, typeid(GameObject)}; }
  static GameObject* Read(const FieldScalar& item) { return std::get<GameObject*>(item); }
  static bool Accepts(const GameObject&) { return true; }
};

template <>
struct FieldCodec<Transform*> {
  static FieldType Type() { return {FieldKind::Object, false, typeid(Transform)}; }
  static Transform* Read(const FieldScalar& item) {
    GameObject* object = std::get<GameObject*>(item);
    return object ? &object->transform() : nullptr;
  }
  static bool Accepts(const GameObject&) { return true; }
};

template <class T>
requires std::is_base_of_v<Component, T>
struct FieldCodec<T*> {
  static FieldType Type() { return {FieldKind::Object, false, typeid(T)}; }
  static T* Read(const FieldScalar& item) {
    GameObject* object = std::get<GameObject*>(item);
    return object ? object->GetComponent<T>() : nullptr;
  }
  static bool Accepts(const GameObject& object) { return object.GetComponent<T>() != nullptr; }
};

template <class T>
struct FieldCodec<Ref<T>> {
  static FieldType Type() { return FieldCodec<T*>::Type(); }
  static Ref<T> Read(const FieldScalar& item) { return Ref<T>(FieldCodec<T*>::Read(item)); }
  static bool Accepts(const GameObject& object) { return FieldCodec<T*>::Accepts(object); }
};

template <class V>
struct IsFieldList : std::false_type {};
template <class E>
struct IsFieldList<std::vector<E>> : std::true_type {};

// The item type of a member of type V: V itself, or the element of a list.
template <class V>
struct FieldItem {
  using Type = V;
};
template <class E>
struct FieldItem<std::vector<E>> {
  using Type = E;
};

// Members that reference an object of the same template or scene.
template <class V>
concept ObjectFieldType = requires(const GameObject& object) {
  { FieldCodec<typename FieldItem<V>::Type>::Accepts(object) } -> std::same_as<bool>;
};

// Writes a parsed value into a member of type V (or std::vector of such).
template <class V>
void ReadField(V& member, const FieldValue& value) {
  if constexpr (IsFieldList<V>::value) {
    using E = typename V::value_type;
    static_assert(!IsFieldList<E>::value, "lists of lists are not content fields");
    member.clear();
    for (const FieldScalar& item : value.items) member.push_back(FieldCodec<E>::Read(item));
  } else {
    member = FieldCodec<V>::Read(value.items.front());
  }
}

// The FieldType of a member of type V (or std::vector of such).
template <class V>
FieldType FieldTypeOf() {
  if constexpr (IsFieldList<V>::value) {
    FieldType type = FieldCodec<typename V::value_type>::Type();
    type.list = true;
    return type;
  } else {
    return FieldCodec<V>::Type();
  }
}

}  // namespace engine
