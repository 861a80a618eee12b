#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Object.h"
#include "engine/WorldSystem.h"
#include "engine/animation/AnimatorControllerAsset.h"

namespace engine {

class Animator;
class World;

// The animation of one world: evaluates every enabled Animator once per frame in the AfterUpdate
// phase, in the order they were enabled, and loads controller assets from content by name.
class AnimatorSystem : public WorldSystem {
 public:
  explicit AnimatorSystem(World& world) : world_(world) {}

  void Add(Animator& animator);
  void Remove(Animator& animator);

  void AfterUpdate() override;

  // The controller in "<content.dir>/animation/<name>.anim.json" (the world setting "content.dir",
  // "content" when unset), parsed once per world and shared. Null, with the loader's message logged
  // as an error, when the file is missing or malformed.
  std::shared_ptr<const AnimatorControllerAsset> LoadController(std::string_view name);

 private:
  World& world_;
  std::vector<Ref<Animator>> animators_;
  std::map<std::string, std::shared_ptr<const AnimatorControllerAsset>, std::less<>> controllers_;
};

}  // namespace engine
