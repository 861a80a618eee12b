/*
 * Scales the object up linearly from zero, after saving the scale it started with.
 */
#include "match/LifeHeart.h"

#include <algorithm>

#include "engine/Transform.h"
#include "engine/World.h"

namespace match {

void LifeHeart::Start() {
  fullScale_ = transform().localScale();
  transform().SetLocalScale(engine::Vec3::Zero());
}

void LifeHeart::Update() {
  if (grown_ >= GROW_TIME) return;
  // Clamping ends the growth exactly at full scale.
  grown_ = std::min(GROW_TIME, grown_ + static_cast<float>(world().time().deltaTime));
  transform().SetLocalScale(fullScale_ * (grown_ / GROW_TIME));
}

}  // namespace match
