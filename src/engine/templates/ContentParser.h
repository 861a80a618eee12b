#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/templates/ContentFile.h"

namespace engine {

class ComponentRegistry;

// How a file being parsed reaches the templates it names.
struct TemplateLookup {
  // The checked template of that name, or null with the reason in error.
  std::function<std::shared_ptr<const ContentFile>(std::string_view name, std::string& error)> load;
  // Whether a template of that name exists (for fields that only name one).
  std::function<bool(std::string_view name)> exists;
};

struct ContentResult {
  std::shared_ptr<const ContentFile> file;  // null when refused
  std::string error;                        // names the file, the object path and the field
};

// Reads a template or scene file and checks it against the component registry: malformed JSON, an
// unknown key, component type or field, a value of the wrong type, a reference path that leads
// nowhere or an unknown template refuse the whole file with one message.
//
// Template file: one object. Scene file: {"objects": [object, ...]}. An object:
//   {"name": "Rooster", "tag": "Player", "layer": 8, "active": true,
//    "position": [0, 1, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//    "components": [{"type": "Mover", "enabled": true, "fields": {"speed": 4}}],
//    "children": [object, ...]}
// or an instance of another template: {"template": "Characters/Rooster", "name": ..., "position": ...,
// "rotation": ..., "components": [...], "overrides": [...]}, whose components are added to the template
// root's own and whose overrides change the template's tree as this instance builds it:
//   {"path": "Body/Head", "position": [..], "rotation": [..], "scale": [..],
//    "type": "ShapeRenderer", "fields": {"color": "#F2B705"}}
// sets the local transform and fields of one component of the object at that path below the
// template's root ("." for the root, whose position and rotation are the instance's own keys); the
// path, the component (exactly one of that type on the object) and every field must exist. Object
// references are paths from the object holding the component: "Body/Head",
// ".." for its parent, "." for itself; in a scene ".." above a root reaches the other roots.
class ContentParser {
 public:
  static constexpr int MAX_DEPTH = 64;

  ContentParser(const ComponentRegistry& registry, TemplateLookup lookup)
      : registry_(registry), lookup_(std::move(lookup)) {}

  // fileName is relative to the content folder and only used in messages and for a template root's
  // default name (the file's stem).
  ContentResult Parse(ContentKind kind, std::string_view fileName, std::string_view bytes) const;

 private:
  const ComponentRegistry& registry_;
  TemplateLookup lookup_;
};

}  // namespace engine
