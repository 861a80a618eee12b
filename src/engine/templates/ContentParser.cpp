/*
 * Turns the bytes of a template or scene into a checked ContentFile, or into one message that says
 * where and why it was refused. ContentParser::Parse makes a FileParser for each call, which
 * descends through the JSON from objects to components, overrides, fields and single values.
 * Templates named on the way are loaded through the lookup, so their trees are at hand when
 * overrides and paths are checked. Object references are checked last, as a path may lead to an
 * object further on in the file. The first problem throws a Refusal, so a half-read file is never
 * returned.
 */
#include "engine/templates/ContentParser.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/GameObject.h"
#include "engine/templates/ComponentRegistry.h"

namespace engine {

namespace {

using Json = nlohmann::json;

// Carries the one message of a refused file out of the recursive parse.
struct Refusal {
  std::string message;
};

// The second half of messages such as "expected a bool, got a string". Arrays give their size
// because the count may be what is wrong: two numbers for a Vec3 read "got an array of 2".
std::string Got(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null:
      return "got null";
    case Json::value_t::boolean:
      return "got a bool";
    // The library stores 5 as unsigned and -5 as signed; messages make no difference between them.
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
      return "got an integer";
    case Json::value_t::number_float:
      return "got a number";
    case Json::value_t::string:
      return "got a string";
    case Json::value_t::array:
      return "got an array of " + std::to_string(value.size());
    default:
      return "got an object";
  }
}

std::string Quoted(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

// "templates/Characters/Rooster.json" gives "Rooster". A name without a folder or without ".json"
// keeps the part that is there.
std::string Stem(std::string_view fileName) {
  const size_t slash = fileName.find_last_of('/');
  std::string_view stem = slash == std::string_view::npos ? fileName : fileName.substr(slash + 1);
  if (stem.ends_with(".json")) stem.remove_suffix(5);
  return std::string(stem);
}

// The segments are views into path, so its text must outlive them. The result is never empty: ""
// gives one empty segment and "A/" gives "A" and "". ParseObject refuses empty names, so an empty
// segment matches no object and the lookup fails.
std::vector<std::string_view> SplitPath(std::string_view path) {
  std::vector<std::string_view> segments;
  while (true) {
    const size_t slash = path.find('/');
    segments.push_back(path.substr(0, slash));
    if (slash == std::string_view::npos) return segments;
    path.remove_prefix(slash + 1);
  }
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// An instance has no children of its own, as ParseObject refuses the key, so the ones it shows are
// those of its template's root. That root may itself be an instance, hence the recursion.
const std::vector<ObjectDesc>& ChildrenOf(const ObjectDesc& object) {
  return object.instance ? ChildrenOf(object.instance->root()) : object.children;
}

// The components an object builds, in the order they are added: those of the template it instances
// (and so on inwards) first, then its own.
void ComponentsOf(const ObjectDesc& object, std::vector<const ComponentDesc*>& out) {
  // OverrideDesc::component is an index into this list, so the order must match the order of
  // building. Two components in the template and one added by the instance get 0, 1 and 2.
  if (object.instance) ComponentsOf(object.instance->root(), out);
  for (const ComponentDesc& component : object.components) out.push_back(&component);
}

// The objects on an override's path below root ("." is root itself), or empty when a segment names
// no child.
std::vector<const ObjectDesc*> WalkDown(const ObjectDesc& root, std::string_view path) {
  std::vector<const ObjectDesc*> walked;
  // A miss gives an empty list too, so callers tell the two apart by comparing the path with ".".
  if (path == ".") return walked;
  const ObjectDesc* current = &root;
  for (std::string_view segment : SplitPath(path)) {
    const std::vector<ObjectDesc>& children = ChildrenOf(*current);
    // Where siblings share a name the first one is taken, as in CheckPath.
    auto found = std::find_if(children.begin(), children.end(),
                              [&](const ObjectDesc& child) { return child.name == segment; });
    // The part already walked is dropped, so that "Body/Hat" without a Hat is not taken for Body.
    if (found == children.end()) return {};
    current = &*found;
    walked.push_back(current);
  }
  return walked;
}

// One file's parse: the file name and kind travel with every message.
class FileParser {
 public:
  FileParser(const ComponentRegistry& registry, const TemplateLookup& lookup, ContentKind kind,
             std::string_view fileName)
      : registry_(registry), lookup_(lookup), file_(std::make_shared<ContentFile>()) {
    file_->fileName = std::string(fileName);
    file_->kind = kind;
  }

  // Good for one call per FileParser: the roots are appended to file_, which is also the object
  // handed out, so a second call would add to the first result.
  std::shared_ptr<ContentFile> Parse(std::string_view bytes) {
    Json document;
    try {
      document = Json::parse(bytes.begin(), bytes.end());
    } catch (const Json::exception& error) {
      std::string what = error.what();
      // The library's messages start with an identifier in square brackets; only the text after it
      // is kept.
      const size_t end = what.find("] ");
      throw Refusal{file_->fileName +
                    ": malformed JSON: " + (end == std::string::npos ? what : what.substr(end + 2))};
    }
    if (file_->kind == ContentKind::Template) {
      if (!document.is_object()) Fail("", "", "a template is one JSON object, " + Got(document));
      file_->roots.emplace_back();
      // The file's stem is just the default: a "name" key, or the root name of a template
      // instanced here, takes its place.
      ParseObject(document, "", Stem(file_->fileName), 0, file_->roots.back());
    } else {
      ParseScene(document);
    }
    // The chain holds pointers into file_->roots, and adding a root may move the others, so this
    // waits until all of them are parsed.
    std::vector<const ObjectDesc*> chain;
    for (const ObjectDesc& root : file_->roots) CheckReferences(root, chain);
    return file_;
  }

 private:
  // Builds "file: object: field: problem" and leaves out the empty parts, as in
  // "templates/Car.json: Car/Body: layer: a layer is 0 to 31, got 40". It does not return, so the
  // code after a failed check may rely on the condition without an else.
  [[noreturn]] void Fail(const std::string& objectPath, const std::string& field,
                         const std::string& problem) const {
    std::string message = file_->fileName + ": ";
    if (!objectPath.empty()) message += objectPath + ": ";
    if (!field.empty()) message += field + ": ";
    throw Refusal{message + problem};
  }

  void ParseScene(const Json& document) {
    if (!document.is_object()) Fail("", "", "a scene is a JSON object, " + Got(document));
    for (const auto& [key, value] : document.items()) {
      // A scene without "objects" is accepted and has no roots.
      if (key != "objects") Fail("", key, "unknown field of a scene (allowed: objects)");
      if (!value.is_array()) Fail("", key, "expected an array of objects, " + Got(value));
      for (size_t i = 0; i < value.size(); ++i) {
        file_->roots.emplace_back();
        ParseObject(value[i], "", "GameObject", 0, file_->roots.back(), "objects[" + std::to_string(i) + "]");
      }
    }
  }

  // Fills out in place and calls itself for the children. The template comes first, then the name
  // and path, then the other keys, as each step uses the one before. A label such as "children[1]"
  // in where stands for the object in messages until its name is known.
  void ParseObject(const Json& json, const std::string& parentPath, std::string defaultName, int depth,
                   ObjectDesc& out, const std::string& where = "") {
    if (!json.is_object()) Fail(parentPath, where, "expected an object, " + Got(json));
    // Roots are at depth 0, so an object at exactly MAX_DEPTH is still accepted. Testing before
    // the children are read limits how far ParseObject calls itself.
    if (depth > ContentParser::MAX_DEPTH) {
      Fail(parentPath, where,
           "objects nest deeper than " + std::to_string(ContentParser::MAX_DEPTH) + " levels");
    }
    // Read ahead of the other keys because it sets the defaults for name, position and rotation
    // and decides which keys the loop below accepts.
    const auto templateKey = json.find("template");
    if (templateKey != json.end()) {
      if (!templateKey->is_string())
        Fail(parentPath, "template", "expected a template name, " + Got(*templateKey));
      std::string error;
      out.instance = lookup_.load(templateKey->get<std::string>(), error);
      if (!out.instance) {
        // The name has not been read yet, so it is taken straight from the JSON, if it is a
        // string, to make the message point at the right object.
        const std::string name =
            json.contains("name") && json["name"].is_string() ? json["name"].get<std::string>() : defaultName;
        Fail(parentPath.empty() ? name : parentPath + "/" + name, "template", error);
      }
      // These are starting values that the instance's own keys may replace. Tag, layer, active and
      // scale are not copied, and the loop below refuses them on an instance.
      defaultName = out.instance->root().name;
      out.position = out.instance->root().position;
      out.rotation = out.instance->root().rotation;
    }
    out.name = defaultName;
    const auto nameKey = json.find("name");
    if (nameKey != json.end()) {
      if (!nameKey->is_string())
        Fail(parentPath.empty() ? out.name : parentPath + "/" + out.name, "name",
             "expected a string, " + Got(*nameKey));
      out.name = nameKey->get<std::string>();
    }
    // Set before components and children are read, since their messages and the children's own
    // paths build on it.
    out.path = parentPath.empty() ? out.name : parentPath + "/" + out.name;
    // Such names would break paths: SplitPath cuts at '/', and CheckPath takes "." and ".." as
    // steps. The test comes after the defaults, so it also covers a name that came from the file
    // name or the template.
    if (out.name.empty() || out.name == "." || out.name == ".." || out.name.find('/') != std::string::npos) {
      Fail(out.path, "name",
           Quoted(out.name) + " cannot be an object name (empty, \".\", \"..\" or with '/')");
    }

    // The library yields keys in alphabetical order, "children" before "name", so nothing here may
    // count on the order in the file.
    for (const auto& [key, value] : json.items()) {
      if (key == "name" || key == "template") continue;
      if (key == "position") {
        out.position = ReadVec3(value, out.path, key);
      } else if (key == "rotation") {
        out.rotation = ReadVec3(value, out.path, key);
      } else if (key == "components") {
        if (!value.is_array()) Fail(out.path, key, "expected an array of components, " + Got(value));
        for (size_t i = 0; i < value.size(); ++i) {
          out.components.push_back(
              ParseComponent(value[i], out.path, "components[" + std::to_string(i) + "]"));
        }
      } else if (out.instance && key == "overrides") {
        if (!value.is_array()) Fail(out.path, key, "expected an array of overrides, " + Got(value));
        for (size_t i = 0; i < value.size(); ++i) {
          out.overrides.push_back(ParseOverride(value[i], out, "overrides[" + std::to_string(i) + "]"));
        }
      } else if (out.instance) {
        // This branch has to stay between the keys an instance shares with plain objects and those
        // of plain objects alone; further down, "tag" or "children" would be accepted on an
        // instance.
        Fail(out.path, key,
             "unknown field of a template instance (allowed: template, name, position, rotation, components, "
             "overrides)");
      } else if (key == "tag") {
        if (!value.is_string()) Fail(out.path, key, "expected a string, " + Got(value));
        out.tag = value.get<std::string>();
      } else if (key == "layer") {
        const int layer = ReadInt(value, out.path, key);
        if (layer < 0 || layer >= GameObject::LAYER_COUNT)
          Fail(out.path, key, "a layer is 0 to 31, got " + std::to_string(layer));
        out.layer = layer;
      } else if (key == "active") {
        if (!value.is_boolean()) Fail(out.path, key, "expected a bool, " + Got(value));
        out.active = value.get<bool>();
      } else if (key == "scale") {
        out.scale = ReadVec3(value, out.path, key);
      } else if (key == "children") {
        if (!value.is_array()) Fail(out.path, key, "expected an array of objects, " + Got(value));
        // Made in one go, so that no child is moved after it has been filled.
        out.children.resize(value.size());
        for (size_t i = 0; i < value.size(); ++i) {
          ParseObject(value[i], out.path, "GameObject", depth + 1, out.children[i],
                      "children[" + std::to_string(i) + "]");
        }
      } else {
        Fail(out.path, key, "unknown field of an object");
      }
    }
  }

  // Until the type is known, where (such as "components[0]") labels the entry; after that, values
  // are labelled by type, as in "Mover.speed".
  ComponentDesc ParseComponent(const Json& json, const std::string& path, const std::string& where) {
    if (!json.is_object()) Fail(path, where, "expected a component object, " + Got(json));
    // Looked up before the loop because "enabled" and "fields" sort ahead of "type" and both need
    // it.
    const auto typeKey = json.find("type");
    if (typeKey == json.end()) Fail(path, where + ".type", "missing component type");
    if (!typeKey->is_string())
      Fail(path, where + ".type", "expected a component type name, " + Got(*typeKey));
    ComponentDesc component;
    // Sharing the type keeps the FieldInfo pointers in component.fields valid even if its name is
    // registered again later.
    component.type = registry_.Find(typeKey->get<std::string>());
    if (!component.type)
      Fail(path, where + ".type", "unknown component type " + Quoted(typeKey->get<std::string>()));
    const std::string& typeName = component.type->name();
    for (const auto& [key, value] : json.items()) {
      if (key == "type") continue;
      if (key == "enabled") {
        if (!value.is_boolean()) Fail(path, typeName + ".enabled", "expected a bool, " + Got(value));
        component.enabled = value.get<bool>();
      } else if (key == "fields") {
        component.fields = ReadFields(*component.type, value, path);
      } else {
        Fail(path, where + "." + key, "unknown key of a component (allowed: type, enabled, fields)");
      }
    }
    return component;
  }

  // The pointers returned lead into type, so the caller must keep it alive along with them. Fields
  // that are not written get no entry.
  std::vector<std::pair<const FieldInfo*, FieldValue>> ReadFields(const ComponentType& type, const Json& json,
                                                                  const std::string& path) {
    const std::string& typeName = type.name();
    if (!json.is_object()) Fail(path, typeName + ".fields", "expected an object of fields, " + Got(json));
    // The second pass looks only for registered fields and would silently skip a misspelt one, so
    // unknown names are refused first.
    for (const auto& [fieldName, fieldValue] : json.items()) {
      if (!type.FindField(fieldName)) Fail(path, typeName + "." + fieldName, "unknown field of " + typeName);
    }
    // In the order the type registered its fields: later setters may build on earlier ones.
    std::vector<std::pair<const FieldInfo*, FieldValue>> fields;
    for (const FieldInfo& field : type.fields()) {
      const auto fieldValue = json.find(field.name);
      if (fieldValue == json.end()) continue;
      fields.emplace_back(&field, ReadField(field, *fieldValue, path, typeName + "." + field.name));
    }
    return fields;
  }

  // {"path": "WheelFL/Wheel/Tire", "position": [..], "rotation": [..], "scale": [..],
  //  "type": "ShapeRenderer", "fields": {...}}: the object must be in the instanced template's tree
  // and have exactly one component of that type, which must have those fields.
  OverrideDesc ParseOverride(const Json& json, const ObjectDesc& instance, const std::string& where) {
    if (!json.is_object()) Fail(instance.path, where, "expected an override object, " + Got(json));
    const std::string& base = instance.instance->fileName;
    const auto pathKey = json.find("path");
    // The order of these tests matters: get_ref throws the library's own exception, not a Refusal,
    // when the value is not a string.
    if (pathKey == json.end() || !pathKey->is_string() || pathKey->get_ref<const std::string&>().empty()) {
      Fail(instance.path, where + ".path",
           "expected the path of an object of " + base + " (\".\" for its root)" +
               (pathKey == json.end() ? "" : ", " + Got(*pathKey)));
    }
    OverrideDesc out;
    out.path = pathKey->get<std::string>();
    const std::vector<const ObjectDesc*> walked = WalkDown(instance.instance->root(), out.path);
    if (walked.empty() && out.path != ".")
      Fail(instance.path, where + ".path", "no object at " + Quoted(out.path) + " in " + base);
    // For "." this is the template's root and not the instance, so components the instance adds
    // itself cannot be overridden here.
    const ObjectDesc& target = walked.empty() ? instance.instance->root() : *walked.back();
    const std::string label = where + "(" + out.path + ")";
    // Only noted in the loop, because "fields" sorts before "type" and cannot be read without it.
    const Json* fields = nullptr;
    for (const auto& [key, value] : json.items()) {
      if (key == "path") continue;
      // Scale is left out of this rule: an instance has no "scale" key, so an override of "." is
      // the way to change it.
      if ((key == "position" || key == "rotation") && out.path == ".") {
        Fail(instance.path, label + "." + key,
             "the root's position and rotation are the instance's own \"position\" and \"rotation\"");
      }
      if (key == "position") {
        out.position = ReadVec3(value, instance.path, label + "." + key);
      } else if (key == "rotation") {
        out.rotation = ReadVec3(value, instance.path, label + "." + key);
      } else if (key == "scale") {
        out.scale = ReadVec3(value, instance.path, label + "." + key);
      } else if (key == "type") {
        if (!value.is_string())
          Fail(instance.path, label + ".type", "expected a component type name, " + Got(value));
        out.type = registry_.Find(value.get<std::string>());
        if (!out.type)
          Fail(instance.path, label + ".type", "unknown component type " + Quoted(value.get<std::string>()));
      } else if (key == "fields") {
        fields = &value;
      } else {
        Fail(instance.path, label + "." + key,
             "unknown key of an override (allowed: path, position, rotation, scale, type, fields)");
      }
    }
    // Type and fields go together, and this can be judged only after the loop has seen every key.
    if (!out.type && fields) Fail(instance.path, label + ".fields", "fields need the component's \"type\"");
    if (out.type && !fields)
      Fail(instance.path, label + ".type", "a component override needs its \"fields\"");
    if (!out.type && !out.position && !out.rotation && !out.scale)
      Fail(instance.path, label, "an override that changes nothing");
    if (out.type) {
      std::vector<const ComponentDesc*> components;
      ComponentsOf(target, components);
      size_t matches = 0;
      for (size_t i = 0; i < components.size(); ++i) {
        if (components[i]->type->name() != out.type->name()) continue;
        out.component = i;
        ++matches;
      }
      // The loop counts all matches instead of stopping at the first, since two components of one
      // type would leave it open which is meant. With exactly one match, out.component holds its
      // index.
      if (matches != 1) {
        Fail(instance.path, label + ".type",
             "the object at " + Quoted(out.path) + " in " + base + " has " +
                 (matches == 0 ? "no " : std::to_string(matches) + " components ") + out.type->name() +
                 (matches == 0 ? "" : ": an override needs exactly one"));
      }
      // The label goes in as part of the path, so a message reads "Car: overrides[0](Body):
      // ShapeRenderer.color: ...".
      out.fields = ReadFields(*out.type, *fields, instance.path + ": " + label);
    }
    return out;
  }

  // A list field takes [] as no items, but a bare value is refused and not treated as a list of
  // one. Items are labelled by index, as in "points[2]".
  FieldValue ReadField(const FieldInfo& field, const Json& json, const std::string& path,
                       const std::string& label) {
    FieldValue value;
    if (!field.type.list) {
      value.items.push_back(ReadItem(field.type, json, path, label));
      return value;
    }
    if (!json.is_array()) Fail(path, label, "expected a list, " + Got(json));
    for (size_t i = 0; i < json.size(); ++i) {
      value.items.push_back(ReadItem(field.type, json[i], path, label + "[" + std::to_string(i) + "]"));
    }
    return value;
  }

  // The kind decides which type the variant holds: an Enum comes back as an int, a TemplateName
  // and a written Object path as strings.
  FieldScalar ReadItem(const FieldType& type, const Json& json, const std::string& path,
                       const std::string& label) {
    switch (type.kind) {
      case FieldKind::Bool:
        if (!json.is_boolean()) Fail(path, label, "expected a bool, " + Got(json));
        return json.get<bool>();
      case FieldKind::Int:
        return ReadInt(json, path, label);
      case FieldKind::Float: {
        const double number = ReadNumber(json, path, label);
        // Tested before the cast, because 1e39 fits a double but not a float, and converting a
        // value out of range is undefined.
        if (std::fabs(number) > FLT_MAX) Fail(path, label, "number out of the float range");
        return static_cast<float>(number);
      }
      case FieldKind::Double:
        return ReadNumber(json, path, label);
      case FieldKind::String:
        if (!json.is_string()) Fail(path, label, "expected a string, " + Got(json));
        return json.get<std::string>();
      case FieldKind::Vec2: {
        const std::vector<float> xy = ReadFloats(json, 2, path, label, "[x, y]");
        return Vec2(xy[0], xy[1]);
      }
      case FieldKind::Vec3:
        return ReadVec3(json, path, label);
      case FieldKind::Quat:
        return Quat::Euler(ReadVec3(json, path, label));
      case FieldKind::Color:
        return ReadColor(json, path, label);
      case FieldKind::Enum:
        return ReadEnum(type, json, path, label);
      case FieldKind::Object:
        // The cast selects the variant's GameObject* type. CheckReferences looks only at strings
        // and so passes over null references.
        if (json.is_null()) return static_cast<GameObject*>(nullptr);
        if (!json.is_string() || json.get_ref<const std::string&>().empty()) {
          Fail(path, label, "expected a path to an object (or null), " + Got(json));
        }
        // Only the form is checked at this point; whether the path leads to an object is found out
        // in CheckReferences.
        return json.get<std::string>();
      case FieldKind::TemplateName: {
        if (!json.is_string()) Fail(path, label, "expected a template name, " + Got(json));
        const std::string& name = json.get_ref<const std::string&>();
        // The field just names the template, so it is enough that it exists; its tree is not
        // needed here.
        if (!lookup_.exists(name)) Fail(path, label, "unknown template " + Quoted(name));
        return name;
      }
    }
    // Reached only by a kind without a case above. Fail does not return, so no value is needed.
    Fail(path, label, "field of an unknown kind");
  }

  // Unsigned values are handled first because is_number_integer is true for them too:
  // 18446744073709551615 read as int64_t would become -1 and pass the range test. A number written
  // as 3.0 is a float to the library and is refused.
  int ReadInt(const Json& json, const std::string& path, const std::string& label) const {
    if (json.is_number_unsigned()) {
      if (json.get<uint64_t>() > static_cast<uint64_t>(INT_MAX)) Fail(path, label, "integer out of range");
      return static_cast<int>(json.get<uint64_t>());
    }
    if (!json.is_number_integer()) Fail(path, label, "expected an integer, " + Got(json));
    const int64_t number = json.get<int64_t>();
    if (number < INT_MIN || number > INT_MAX) Fail(path, label, "integer out of range");
    return static_cast<int>(number);
  }

  // Integers are accepted as well, so 2 reads as 2.0.
  double ReadNumber(const Json& json, const std::string& path, const std::string& label) const {
    if (!json.is_number()) Fail(path, label, "expected a number, " + Got(json));
    const double number = json.get<double>();
    if (!std::isfinite(number)) Fail(path, label, "number out of range");
    return number;
  }

  // Returns exactly count numbers, so callers may index without checking. shape is put into the
  // message: "expected [x, y] numbers, got an array of 3".
  std::vector<float> ReadFloats(const Json& json, size_t count, const std::string& path,
                                const std::string& label, const std::string& shape) const {
    if (!json.is_array() || json.size() != count ||
        !std::all_of(json.begin(), json.end(), [](const Json& item) { return item.is_number(); })) {
      Fail(path, label, "expected " + shape + " numbers, " + Got(json));
    }
    std::vector<float> numbers;
    for (const Json& item : json) {
      const double number = item.get<double>();
      if (!std::isfinite(number) || std::fabs(number) > FLT_MAX)
        Fail(path, label, "number out of the float range");
      numbers.push_back(static_cast<float>(number));
    }
    return numbers;
  }

  Vec3 ReadVec3(const Json& json, const std::string& path, const std::string& label) const {
    const std::vector<float> xyz = ReadFloats(json, 3, path, label, "[x, y, z]");
    return {xyz[0], xyz[1], xyz[2]};
  }

  Color ReadColor(const Json& json, const std::string& path, const std::string& label) const {
    if (json.is_string()) {
      const std::string& text = json.get_ref<const std::string&>();
      int channels[3];
      // The length test makes sure that positions 1 to 6 exist before the loop reads them.
      // "#FF8000" gives 255, 128 and 0, which become 1, about 0.5 and 0, with alpha set to 1.
      bool valid = text.size() == 7 && text[0] == '#';
      for (int i = 0; valid && i < 3; ++i) {
        const int high = HexDigit(text[1 + 2 * i]);
        const int low = HexDigit(text[2 + 2 * i]);
        valid = high >= 0 && low >= 0;
        channels[i] = high * 16 + low;
      }
      // The loop stops at the first bad pair and may leave channels unset, so they are read only
      // after this test.
      if (!valid) Fail(path, label, "expected a colour \"#RRGGBB\", got " + Quoted(text));
      return {channels[0] / 255.0f, channels[1] / 255.0f, channels[2] / 255.0f, 1.0f};
    }
    if (!json.is_array()) Fail(path, label, "expected a colour [r, g, b, a] or \"#RRGGBB\", " + Got(json));
    // In this form alpha must be written, and the channels are not limited to 0 to 1.
    const std::vector<float> rgba = ReadFloats(json, 4, path, label, "a colour [r, g, b, a] of");
    return {rgba[0], rgba[1], rgba[2], rgba[3]};
  }

  int ReadEnum(const FieldType& type, const Json& json, const std::string& path,
               const std::string& label) const {
    // Null when no names were registered for the enum; then a name is refused and any integer in
    // the int range is accepted. Names are compared exactly, so upper and lower case differ.
    const EnumNames* names = registry_.FindEnum(type.target);
    if (json.is_string()) {
      const std::string& text = json.get_ref<const std::string&>();
      if (!names) Fail(path, label, "this enum has no names: expected an integer, got " + Quoted(text));
      for (const auto& [name, value] : names->values) {
        if (name == text) return value;
      }
      std::string known;
      for (const auto& entry : names->values) known += (known.empty() ? "" : ", ") + entry.first;
      Fail(path, label, "unknown " + names->typeName + " " + Quoted(text) + " (known: " + known + ")");
    }
    if (!json.is_number_integer()) {
      Fail(path, label,
           std::string("expected ") + (names ? "a " + names->typeName + " name or " : "") + "an integer, " +
               Got(json));
    }
    const int number = ReadInt(json, path, label);
    // An integer must be one of the registered values: with 1 and 2 registered, their sum 3 is
    // refused unless it is registered too.
    if (names && std::none_of(names->values.begin(), names->values.end(),
                              [&](const auto& e) { return e.second == number; })) {
      Fail(path, label, std::to_string(number) + " is not a " + names->typeName + " value");
    }
    return number;
  }

  // Every object reference written in this file must lead to an object of this file's tree (instances
  // included); the references inside instances were checked with their own template.
  void CheckReferences(const ObjectDesc& object, std::vector<const ObjectDesc*>& chain) {
    // The chain runs from the root down to this object and gives CheckPath its way up, since an
    // ObjectDesc does not know its parent. It is popped at the end so that each sibling starts
    // from the same chain.
    chain.push_back(&object);
    for (const ComponentDesc& component : object.components) {
      for (const auto& [field, value] : component.fields) {
        if (field->type.kind != FieldKind::Object) continue;
        for (size_t i = 0; i < value.items.size(); ++i) {
          const auto* path = std::get_if<std::string>(&value.items[i]);
          if (!path) continue;
          std::string label = component.type->name() + "." + field->name;
          if (field->type.list) label += "[" + std::to_string(i) + "]";
          CheckPath(chain, *path, object.path, label);
        }
      }
    }
    for (size_t o = 0; o < object.overrides.size(); ++o) {
      const OverrideDesc& override = object.overrides[o];
      // References in an override start from the object it changes, so a copy of the chain is
      // extended down to that object. For "." nothing is added, and the instance itself stands for
      // the template's root.
      std::vector<const ObjectDesc*> targetChain = chain;
      for (const ObjectDesc* walked : WalkDown(object, override.path)) targetChain.push_back(walked);
      for (const auto& [field, value] : override.fields) {
        if (field->type.kind != FieldKind::Object) continue;
        for (size_t i = 0; i < value.items.size(); ++i) {
          const auto* path = std::get_if<std::string>(&value.items[i]);
          if (!path) continue;
          std::string label = "overrides[" + std::to_string(o) + "](" + override.path +
                              "): " + override.type->name() + "." + field->name;
          if (field->type.list) label += "[" + std::to_string(i) + "]";
          CheckPath(targetChain, *path, object.path, label);
        }
      }
    }
    // The children list of an instance is empty, so this does not descend into its template.
    for (const ObjectDesc& child : object.children) CheckReferences(child, chain);
    chain.pop_back();
  }

  // Follows path from the last object of chain, which is passed by value because each step changes
  // it. From Car/Body, "../Wheel" drops Body and then looks for Wheel among the children of Car.
  void CheckPath(std::vector<const ObjectDesc*> chain, const std::string& path, const std::string& objectPath,
                 const std::string& label) const {
    bool sceneLevel = false;  // above the roots of a scene
    for (std::string_view segment : SplitPath(path)) {
      if (segment == ".") continue;
      if (segment == "..") {
        if (chain.size() > 1) {
          chain.pop_back();
        } else if (file_->kind == ContentKind::Scene && !sceneLevel) {
          // One step above a root is allowed in a scene, so that the root Car can reach the root
          // Lamp with "../Lamp". A second ".." from there is refused, as is leaving the root of a
          // template.
          chain.clear();
          sceneLevel = true;
        } else {
          Fail(objectPath, label,
               Quoted(path) + " leads out of the " +
                   (file_->kind == ContentKind::Scene ? "scene" : "template"));
        }
        continue;
      }
      // The chain is empty at scene level, so back() may be called only below it.
      const std::vector<ObjectDesc>& children = sceneLevel ? file_->roots : ChildrenOf(*chain.back());
      auto found = std::find_if(children.begin(), children.end(),
                                [&](const ObjectDesc& child) { return child.name == segment; });
      if (found == children.end()) Fail(objectPath, label, "no object at " + Quoted(path));
      chain.push_back(&*found);
      sceneLevel = false;
    }
    // The path ".." written on a root ends here, with no object left in the chain.
    if (sceneLevel) Fail(objectPath, label, Quoted(path) + " names the scene, not an object");
  }

  const ComponentRegistry& registry_;
  const TemplateLookup& lookup_;
  std::shared_ptr<ContentFile> file_;
};

}  // namespace

// Gives either a file and an empty message, or a null file and the reason. Each call has its own
// FileParser, so nothing carries over from a refused file to the next.
ContentResult ContentParser::Parse(ContentKind kind, std::string_view fileName,
                                   std::string_view bytes) const {
  try {
    return {FileParser(registry_, lookup_, kind, fileName).Parse(bytes), ""};
  } catch (const Refusal& refusal) {
    return {nullptr, refusal.message};
  }
}

}  // namespace engine
