#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/Vec3.h"
#include "engine/templates/ComponentType.h"

namespace engine {

struct ContentFile;

struct ComponentDesc {
  std::shared_ptr<const ComponentType> type;
  bool enabled = true;
  // In the order the type registered them. Object references hold their paths: they are resolved
  // once the whole tree is built.
  std::vector<std::pair<const FieldInfo*, FieldValue>> fields;
};

// A change a template instance makes to one object of the tree it instances: the object's local
// transform, and fields of one of its components (checked to exist when the file is read).
struct OverrideDesc {
  std::string path;  // from the instanced template's root: "." or "WheelFL/Wheel/Tire"
  std::optional<Vec3> position;
  std::optional<Vec3> rotation;  // Euler degrees
  std::optional<Vec3> scale;
  // The component whose fields change, by its place among the object's components in the order they
  // are added; null type when only the transform changes.
  std::shared_ptr<const ComponentType> type;
  size_t component = 0;
  std::vector<std::pair<const FieldInfo*, FieldValue>> fields;
};

// One object of a template or scene, checked against the component registry.
struct ObjectDesc {
  std::string name = "GameObject";
  std::string path;  // "Root/Body/Head" inside its file, for messages
  std::string tag = "Untagged";
  int layer = 0;
  bool active = true;
  Vec3 position;
  Vec3 rotation;  // Euler degrees
  Vec3 scale = Vec3::One();
  std::vector<ComponentDesc> components;
  std::vector<ObjectDesc> children;
  // An instance of another template: its root is built in place of this object, under the name,
  // position and rotation held here (the template's own unless overridden), with the components held
  // here added after the root's own, and then the overrides held here applied to the built tree.
  std::shared_ptr<const ContentFile> instance;
  std::vector<OverrideDesc> overrides;
};

enum class ContentKind { Template, Scene };

// A parsed and checked content file: a template has one root object, a scene any number.
struct ContentFile {
  std::string fileName;  // relative to the content folder: "templates/Characters/Rooster.json"
  ContentKind kind = ContentKind::Template;
  std::vector<ObjectDesc> roots;

  // The object a template instance builds: its own root.
  const ObjectDesc& root() const { return roots.front(); }
};

}  // namespace engine
