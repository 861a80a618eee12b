/*
 * Keeps the list of a world's animators, evaluates them with the frame's delta time, and keeps
 * loaded controller assets for later requests by name.
 */
#include "engine/animation/AnimatorSystem.h"

#include <algorithm>

#include "engine/World.h"
#include "engine/animation/Animator.h"

namespace engine {

void AnimatorSystem::Add(Animator& animator) {
  if (std::find(animators_.begin(), animators_.end(), &animator) == animators_.end()) {
    animators_.emplace_back(&animator);
  }
}

// Also sweeps out references that have gone null, since a destroyed animator can no longer be
// matched by address.
void AnimatorSystem::Remove(Animator& animator) {
  std::erase_if(animators_, [&](const Ref<Animator>& ref) { return !ref || ref == &animator; });
}

void AnimatorSystem::AfterUpdate() {
  // A copy: event handlers may enable or disable animators; those enabled now start next frame.
  const std::vector<Ref<Animator>> animators = animators_;
  const float deltaTime = world_.time().deltaTime;
  for (const Ref<Animator>& ref : animators) {
    Animator* animator = ref.Get();
    // Tested per animator at its turn, because an earlier Evaluate may have disabled or destroyed
    // this one.
    if (animator && animator->isActiveAndEnabled() && !animator->IsBeingDestroyed()) {
      animator->Evaluate(deltaTime);
    }
  }
}

std::shared_ptr<const AnimatorControllerAsset> AnimatorSystem::LoadController(std::string_view name) {
  if (auto it = controllers_.find(name); it != controllers_.end()) return it->second;
  const std::string path =
      world_.Setting("content.dir", "content") + "/animation/" + std::string(name) + ".anim.json";
  AnimatorControllerAsset::LoadResult loaded = AnimatorControllerAsset::LoadFile(path);
  // A failure is not cached, so the next request tries the file again and logs again.
  if (!loaded.asset) {
    world_.logger().Write(LogLevel::Error, loaded.error);
    return nullptr;
  }
  controllers_.emplace(std::string(name), loaded.asset);
  return loaded.asset;
}

}  // namespace engine
