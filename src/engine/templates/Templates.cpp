/*
 * Turns JSON content files into live object trees. A name is resolved to a path, the file is
 * parsed and kept, and a TreeBuilder creates the objects with their plain fields set and their
 * object references queued. Once the roots are built the queue is resolved; one bad reference
 * destroys the roots and logs an error, otherwise the roots are given their active state. The
 * parser is handed Load and Exists as callbacks, so one Load can run inside another, and loading_
 * holds that chain.
 */
#include "engine/templates/Templates.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "engine/World.h"
#include "engine/templates/ComponentRegistry.h"
#include "engine/templates/ContentParser.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

// An empty file gives true with empty bytes, which leaves the verdict to the parser.
bool ReadFile(const fs::path& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// A content name is a relative path of plain segments: no "..", no absolute path, no backslash.
bool IsPlainPath(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos) return false;
  while (true) {
    // Without a further slash, substr takes the whole rest, so the last segment passes the same
    // test. "a//b" and "a/" both fail on an empty segment.
    const size_t slash = name.find('/');
    const std::string_view segment = name.substr(0, slash);
    if (segment.empty() || segment == "." || segment == "..") return false;
    if (slash == std::string_view::npos) return true;
    name.remove_prefix(slash + 1);
  }
}

// What an object builds, with the file that holds it: itself, or the root of the template it is an
// instance of (which may itself be an instance).
std::pair<const ContentFile*, const ObjectDesc*> BodyOf(const ContentFile& file, const ObjectDesc& desc) {
  // Follows the chain down to a description that is no instance: if A is an instance of B and B's
  // root one of C, the result is C's root with C's file. The pointers refer into parsed files,
  // which must outlive their use.
  return desc.instance ? BodyOf(*desc.instance, desc.instance->root()) : std::pair{&file, &desc};
}

// Builds the objects of one file and resolves their references once the whole tree exists.
class TreeBuilder {
 public:
  explicit TreeBuilder(World& world) : world_(world) {}

  // Records roots in build order. BuildScene pairs roots()[i] with file->roots[i], and Walk
  // searches the list by name.
  GameObject& BuildRoot(const ContentFile& file, const ObjectDesc& desc, Transform* parent) {
    GameObject& root = Build(file, desc, parent, true);
    roots_.push_back(&root);
    return root;
  }

  // Empty when every reference found an object that fits; otherwise the message of the first that
  // did not.
  std::string ResolveReferences() {
    for (PendingReference& pending : references_) {
      // Paths are replaced by objects in a copy; items that are not strings pass through
      // unchanged.
      FieldValue resolved = pending.value;
      for (size_t i = 0; i < resolved.items.size(); ++i) {
        const auto* path = std::get_if<std::string>(&resolved.items[i]);
        if (!path) continue;
        GameObject* target = Walk(*pending.owner, *path);
        // A field without an accepts test takes whatever object the path finds. Returning from
        // here leaves earlier references assigned, so callers discard the whole tree on a message.
        if (!target || (pending.field->accepts && !pending.field->accepts(*target))) {
          std::string label = pending.typeName + "." + pending.field->name;
          // List positions count from zero: the third item of a list field is reported as "[2]".
          if (pending.field->type.list) label += "[" + std::to_string(i) + "]";
          const std::string wanted = world_.Get<ComponentRegistry>().NameOf(pending.field->type.target);
          return pending.fileName + ": " + pending.objectPath + ": " + label + ": the object at \"" + *path +
                 "\" has no " + wanted;
        }
        resolved.items[i] = target;
      }
      pending.field->assign(*pending.component, resolved);
    }
    return "";
  }

  // Takes a refused tree out again; none of it has woken.
  void Discard() {
    // roots_ keeps its pointers, so the builder must not be used after this.
    for (GameObject* root : roots_) world_.Destroy(*root);
  }

  const std::vector<GameObject*>& roots() const { return roots_; }

 private:
  // A reference met during the build, kept until Walk can search the finished tree. The strings
  // are copies because ApplyOverrides passes a temporary as object path; the pointers need
  // component, owner and field to stay in place until ResolveReferences.
  struct PendingReference {
    Component* component;
    GameObject* owner;
    const FieldInfo* field;
    FieldValue value;
    std::string fileName;
    std::string objectPath;
    std::string typeName;
  };

  // Roots start inactive, so that nothing of a tree that is then refused ever wakes.
  GameObject& Build(const ContentFile& file, const ObjectDesc& desc, Transform* parent, bool root) {
    // An instance keeps its own name, position and rotation, and takes tag, layer, scale, active
    // flag and children from the body. The children are built with the body's file, since errors
    // in them must name the file they are written in.
    const auto [bodyFile, bodyDesc] = BodyOf(file, desc);
    const ObjectDesc& body = *bodyDesc;
    GameObject& object = world_.CreateObject(desc.name, parent);
    // A root's own flag is applied later by Instantiate or BuildScene; a child takes its flag
    // here.
    object.SetActive(!root && body.active);
    object.SetTag(body.tag);
    object.SetLayer(body.layer);
    object.transform().SetLocalPosition(desc.position);
    object.transform().SetLocalEulerAngles(desc.rotation);
    object.transform().SetLocalScale(body.scale);
    AddComponents(object, file, desc);
    for (const ObjectDesc& child : body.children) Build(*bodyFile, child, &object.transform(), false);
    // Last, because overrides address children by path and components by index. Nested instances
    // applied theirs while the children were built, so this outer level overwrites them.
    ApplyOverrides(object, file, desc);
    return object;
  }

  // What each instance on the way to the body changes in the tree, the innermost first, so that the
  // outermost has the last word. The parser checked that every path and component exists.
  void ApplyOverrides(GameObject& root, const ContentFile& file, const ObjectDesc& desc) {
    if (!desc.instance) return;
    // If B, an instance of C, moves an object and A, an instance of B, moves the same one, B's
    // position is written first and A's replaces it.
    ApplyOverrides(root, *desc.instance, desc.instance->root());
    for (const OverrideDesc& override : desc.overrides) {
      // Walk gives null for an unknown path; going without a test here relies on the parser's
      // check.
      GameObject& target = *Walk(root, override.path);
      if (override.position) target.transform().SetLocalPosition(*override.position);
      if (override.rotation) target.transform().SetLocalEulerAngles(*override.rotation);
      if (override.scale) target.transform().SetLocalScale(*override.scale);
      // Without a type the override changes only the transform.
      if (!override.type) continue;
      // The target is passed as owner, so a reference path in an override starts at the overridden
      // object, not at the root of the instance.
      AssignFields(*target.components()[override.component], target, override.fields, file,
                   desc.path + ": overrides(" + override.path + ")", override.type->name());
    }
  }

  // The body's components, then those each instance on the way to it adds, the innermost first.
  void AddComponents(GameObject& object, const ContentFile& file, const ObjectDesc& desc) {
    if (desc.instance) AddComponents(object, *desc.instance, desc.instance->root());
    for (const ComponentDesc& componentDesc : desc.components) {
      Component& component = object.AddComponent(componentDesc.type->Create());
      if (!componentDesc.enabled) component.SetEnabled(false);
      AssignFields(component, object, componentDesc.fields, file, desc.path, componentDesc.type->name());
    }
  }

  // Object references wait until the whole tree exists.
  void AssignFields(Component& component, GameObject& object,
                    const std::vector<std::pair<const FieldInfo*, FieldValue>>& fields,
                    const ContentFile& file, const std::string& objectPath, const std::string& typeName) {
    for (const auto& [field, value] : fields) {
      if (field->type.kind != FieldKind::Object) {
        field->assign(component, value);
        continue;
      }
      // The queue keeps the order of assignment. When a template and an override set the same
      // reference field, both entries are resolved and the later one wins, so the replaced path
      // must still find a fitting object.
      references_.push_back({&component, &object, field, value, file.fileName, objectPath, typeName});
    }
  }

  // Follows a reference path from its object; ".." above a root reaches the roots of a scene.
  GameObject* Walk(GameObject& from, std::string_view path) const {
    GameObject* current = &from;
    // True after stepping above an object without a parent: current stays there, but the next name
    // is looked up among roots_. From such a root "../B" finds root B, while ".." alone or "../.."
    // gives null.
    bool sceneLevel = false;
    while (true) {
      const size_t slash = path.find('/');
      const std::string_view segment = path.substr(0, slash);
      if (segment == "..") {
        if (sceneLevel) return nullptr;
        // A template spawned under a parent has that parent above its root, so ".." can leave the
        // tree being built.
        Transform* parent = current->transform().parent();
        sceneLevel = !parent;
        if (parent) current = &parent->gameObject();
      } else if (segment != ".") {
        GameObject* next = nullptr;
        if (sceneLevel) {
          auto found =
              std::find_if(roots_.begin(), roots_.end(), [&](GameObject* r) { return r->name() == segment; });
          next = found == roots_.end() ? nullptr : *found;
        } else {
          // Among siblings of the same name the first is taken, as find_if does for roots.
          for (Transform* child : current->transform().children()) {
            if (child->gameObject().name() == segment) {
              next = &child->gameObject();
              break;
            }
          }
        }
        if (!next) return nullptr;
        current = next;
        sceneLevel = false;
      }
      if (slash == std::string_view::npos) return sceneLevel ? nullptr : current;
      path.remove_prefix(slash + 1);
    }
  }

  World& world_;
  std::vector<GameObject*> roots_;
  std::vector<PendingReference> references_;
};

}  // namespace

GameObject* Templates::Spawn(World& world, std::string_view name, Transform* parent) {
  return world.Get<Templates>().Instantiate(name, parent, std::nullopt);
}

GameObject* Templates::Spawn(World& world, std::string_view name, const Vec3& position, const Quat& rotation,
                             Transform* parent) {
  return world.Get<Templates>().Instantiate(name, parent, Pose{position, rotation});
}

// Read anew on each call, while the parsed files and byStem_ are kept, so the setting must be in
// place before the first lookup and stay the same.
std::string Templates::ContentDir() const {
  return world_.Setting("content.dir", "content");
}

// Tries the name as a path first, then as a bare file name. "Rooster" stays "Rooster" if
// templates/Rooster.json exists; otherwise a single Characters/Rooster.json makes it
// "Characters/Rooster". A name with a slash is not searched by file name.
std::optional<std::string> Templates::Resolve(std::string_view name, std::string& error) {
  std::string path(name);
  if (path.ends_with(".json")) path.resize(path.size() - 5);
  if (!IsPlainPath(path)) {
    error = "\"" + std::string(name) + "\" is not a template name";
    return std::nullopt;
  }
  // The error_code overloads report failures without throwing; here a failure counts as not found.
  std::error_code code;
  if (fs::is_regular_file(fs::path(ContentDir()) / "templates" / (path + ".json"), code)) return path;
  if (path.find('/') == std::string::npos) {
    // Built once and not refreshed: a nested file added later is found only by its full path.
    if (!byStem_) {
      byStem_.emplace();
      const fs::path root = fs::path(ContentDir()) / "templates";
      for (auto it = fs::recursive_directory_iterator(root, code);
           !code && it != fs::recursive_directory_iterator(); it.increment(code)) {
        if (!it->is_regular_file(code) || it->path().extension() != ".json") continue;
        // "templates/Characters/Rooster.json" becomes "Characters/Rooster". The generic form has
        // forward slashes on every platform, like the names callers pass.
        std::string relative = it->path().lexically_relative(root).replace_extension().generic_string();
        byStem_->emplace(it->path().stem().string(), std::move(relative));
      }
    }
    auto [first, last] = byStem_->equal_range(path);
    if (std::distance(first, last) == 1) return first->second;
    if (first != last) {
      error = "template name \"" + path + "\" is ambiguous:";
      for (auto it = first; it != last; ++it) error += " " + it->second;
      return std::nullopt;
    }
  }
  error = "unknown template \"" + std::string(name) + "\"";
  return std::nullopt;
}

// Only resolves the name. The file is not parsed, so Load can still refuse it.
bool Templates::Exists(std::string_view name) {
  std::string error;
  return Resolve(name, error).has_value();
}

ContentResult Templates::ParseFile(ContentKind kind, const std::string& fileName) {
  std::string bytes;
  if (!ReadFile(fs::path(ContentDir()) / fileName, bytes)) return {nullptr, fileName + ": cannot be read"};
  // Through the first callback a template named inside this file is loaded, and cached, while this
  // file is still being parsed.
  TemplateLookup lookup{[this](std::string_view name, std::string& error) { return Load(name, error); },
                        [this](std::string_view name) { return Exists(name); }};
  return ContentParser(world_.Get<ComponentRegistry>(), std::move(lookup)).Parse(kind, fileName, bytes);
}

// The cache key is the resolved path, so "Rooster", "Rooster.json" and "Characters/Rooster" can
// share one entry. A refused file is not cached; the next request parses it again.
std::shared_ptr<const ContentFile> Templates::Load(std::string_view name, std::string& error) {
  const std::optional<std::string> path = Resolve(name, error);
  if (!path) return nullptr;
  if (auto cached = templates_.find(*path); cached != templates_.end()) return cached->second;
  // If A includes B and B includes A, loading_ holds A and B when A is asked for again, and the
  // message ends in "(A -> B -> A)".
  if (std::find(loading_.begin(), loading_.end(), *path) != loading_.end()) {
    error = "template \"" + *path + "\" includes itself (";
    for (const std::string& loading : loading_) error += loading + " -> ";
    error += *path + ")";
    return nullptr;
  }
  loading_.push_back(*path);
  ContentResult result = ParseFile(ContentKind::Template, "templates/" + *path + ".json");
  // Popped before the result is checked: a refused template left in the list would be reported as
  // including itself on the next request.
  loading_.pop_back();
  if (!result.file) {
    error = result.error;
    return nullptr;
  }
  templates_.emplace(*path, result.file);
  return result.file;
}

GameObject* Templates::Instantiate(std::string_view name, Transform* parent, const std::optional<Pose>& pose,
                                   bool active) {
  std::string error;
  const std::shared_ptr<const ContentFile> file = Load(name, error);
  if (!file) {
    world_.logger().Write(LogLevel::Error, error);
    return nullptr;
  }
  // Stays open until the function returns, so it spans reference resolution, the pose and
  // activation.
  World::SpawnBatch batch(world_);
  TreeBuilder builder(world_);
  GameObject& root = builder.BuildRoot(*file, file->root(), parent);
  if (std::string problem = builder.ResolveReferences(); !problem.empty()) {
    builder.Discard();
    world_.logger().Write(LogLevel::Error, problem);
    return nullptr;
  }
  // Replaces the position and rotation from the file, even under a parent; the scale stays. It
  // comes before SetActive so that components wake at the final place.
  if (pose) root.transform().SetPositionAndRotation(pose->position, pose->rotation);
  // A template whose body is marked inactive stays inactive even when active is true.
  root.SetActive(active && BodyOf(*file, file->root()).second->active);
  return &root;
}

bool Templates::BuildScene(std::string_view sceneName) {
  std::shared_ptr<const ContentFile> file;
  if (auto cached = scenes_.find(sceneName); cached != scenes_.end()) {
    file = cached->second;
  } else {
    const std::string fileName = "scenes/" + std::string(sceneName) + ".json";
    std::error_code code;
    // A missing scene returns false without logging, unlike a refused one. The name is tested
    // first, so a malformed one never reaches the disk.
    if (!IsPlainPath(sceneName) || !fs::is_regular_file(fs::path(ContentDir()) / fileName, code))
      return false;
    ContentResult result = ParseFile(ContentKind::Scene, fileName);
    if (!result.file) {
      world_.logger().Write(LogLevel::Error, result.error);
      return false;
    }
    file = scenes_.emplace(std::string(sceneName), result.file).first->second;
  }
  World::SpawnBatch batch(world_);
  TreeBuilder builder(world_);
  // All roots are built before references are resolved, so a root can refer to one that comes
  // later in the file.
  for (const ObjectDesc& root : file->roots) builder.BuildRoot(*file, root, nullptr);
  if (std::string problem = builder.ResolveReferences(); !problem.empty()) {
    builder.Discard();
    world_.logger().Write(LogLevel::Error, problem);
    return false;
  }
  // Needs both lists in the same order, which BuildRoot ensures by appending one entry per call.
  for (size_t i = 0; i < file->roots.size(); ++i)
    builder.roots()[i]->SetActive(BodyOf(*file, file->roots[i]).second->active);
  return true;
}

void InstallSceneLoader(World& world) {
  // Templates is looked up when a scene is loaded, in the world handed to the loader.
  world.SetSceneLoader(
      [](World& w, std::string_view sceneName) { return w.Get<Templates>().BuildScene(sceneName); });
}

}  // namespace engine
