#include "weapons/ZorbyGhost.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/templates/Tweens.h"

namespace weapons {

void ZorbyGhost::OnSpawn() {
  engine::TweenOptions options;
  options.space = engine::Space::World;
  options.onComplete = [this] { OnRecycle(); };
  world().Get<engine::Tweens>().Move(gameObject(), transform().position() + engine::Vec3(0, RISE, 0),
                                     RISE_SECONDS, options);
}

void ZorbyGhost::OnDisable() {
  // Recycled early (the kill effect ends first): the rise must not go on into the next use.
  if (engine::Tweens* tweens = world().Find<engine::Tweens>()) tweens->Cancel(gameObject());
}

}  // namespace weapons
