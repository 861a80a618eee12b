#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/WorldSystem.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/templates/ContentParser.h"

namespace engine {

class GameObject;
class Transform;
class World;

// Object templates and scenes of one world, read from the content folder (world setting
// "content.dir", "content" by default): templates from templates/<path>.json, scenes from
// scenes/<name>.json. Parsed files are kept for the life of the world.
//
// A whole tree is built inside a World::SpawnBatch: every field is set and every object reference
// resolved before any of its components wakes. A refused file leaves nothing in the world and logs
// one error naming the file, the object path and the field.
class Templates : public WorldService {
 public:
  struct Pose {
    Vec3 position;
    Quat rotation;
  };

  explicit Templates(World& world) : world_(world) {}

  // Builds a template, by path ("Characters/Rooster") or by bare name ("Rooster", when one file
  // has that name), under parent with the template's own local pose. Null when refused.
  static GameObject* Spawn(World& world, std::string_view name, Transform* parent = nullptr);
  // The same with the root placed at a world position and rotation.
  static GameObject* Spawn(World& world, std::string_view name, const Vec3& position, const Quat& rotation,
                           Transform* parent = nullptr);

  // What Spawn does; with active false the root stays inactive, so nothing wakes yet (pools).
  GameObject* Instantiate(std::string_view name, Transform* parent, const std::optional<Pose>& pose,
                          bool active = true);
  // Adds the objects of scenes/<sceneName>.json to the world. False when there is no such scene or
  // it is refused (logged).
  bool BuildScene(std::string_view sceneName);

  // The parsed and checked template, or null with the reason in error.
  std::shared_ptr<const ContentFile> Load(std::string_view name, std::string& error);
  bool Exists(std::string_view name);

 private:
  std::string ContentDir() const;
  // The template's path under templates/ without ".json", or nullopt with the reason in error.
  std::optional<std::string> Resolve(std::string_view name, std::string& error);
  ContentResult ParseFile(ContentKind kind, const std::string& fileName);

  World& world_;
  std::map<std::string, std::shared_ptr<const ContentFile>, std::less<>> templates_;
  std::map<std::string, std::shared_ptr<const ContentFile>, std::less<>> scenes_;
  std::vector<std::string> loading_;  // templates being parsed, to refuse one that includes itself
  std::optional<std::multimap<std::string, std::string>> byStem_;  // bare name -> path, built on demand
};

// Makes World::LoadScene build scenes from the content folder.
void InstallSceneLoader(World& world);

}  // namespace engine
