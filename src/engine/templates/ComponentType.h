#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <variant>
#include <vector>

#include "engine/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

namespace engine {

class GameObject;

// What a content file may write into a component field.
enum class FieldKind {
  Bool,
  Int,
  Float,
  Double,
  String,
  Vec2,
  Vec3,
  Quat,          // Euler degrees [x, y, z] in content
  Color,         // [r, g, b, a] or "#RRGGBB"
  Enum,          // an int, or a name from the enum's table
  Object,        // a path to an object of the same template or scene
  TemplateName,  // the name of a template
};

struct FieldType {
  FieldKind kind = FieldKind::Bool;
  bool list = false;
  // The enum type, or what an object reference points at (GameObject, Transform or a component type).
  std::type_index target = typeid(void);
};

// One parsed item. Object references hold their path (a string) until the tree is built, then the
// object (null for a null reference).
using FieldScalar = std::variant<bool, int, float, double, std::string, Vec2, Vec3, Quat, Color, GameObject*>;

// A list field has any number of items, every other field exactly one.
struct FieldValue {
  std::vector<FieldScalar> items;
};

struct FieldInfo {
  std::string name;
  FieldType type;
  // Object references only: whether the referenced object fits (has the component pointed at).
  std::function<bool(const GameObject&)> accepts;
  // Writes the value into the component, which is of the type the field was registered on.
  std::function<void(Component&, const FieldValue&)> assign;
};

// A component type known by name: how to make one and the fields content may set.
class ComponentType {
 public:
  using Factory = std::function<std::unique_ptr<Component>()>;

  ComponentType(std::string name, std::type_index type, Factory factory)
      : name_(std::move(name)), type_(type), factory_(std::move(factory)) {}

  const std::string& name() const { return name_; }
  std::type_index type() const { return type_; }
  std::unique_ptr<Component> Create() const { return factory_(); }

  // A field of the same name replaces the earlier one.
  void AddField(FieldInfo field);
  const FieldInfo* FindField(std::string_view name) const;
  const std::deque<FieldInfo>& fields() const { return fields_; }

 private:
  std::string name_;
  std::type_index type_;
  Factory factory_;
  std::deque<FieldInfo> fields_;  // a deque keeps parsed files' pointers to fields valid
};

}  // namespace engine
