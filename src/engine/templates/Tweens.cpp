/*
 * Animates values with a list of tweens that AfterUpdate advances. Move, Scale, Rotate and Fade
 * each hand Add a starter. Once the delay is over AfterUpdate runs it, which reads the start value
 * and returns an applier, and then calls the applier with eased progress up to 1. Cancelling only
 * marks a tween; the erase at the end of AfterUpdate removes it, so indices hold during the loop.
 */
#include "engine/templates/Tweens.h"

#include <algorithm>

#include "engine/World.h"

namespace engine {

namespace {
// Tolerance for comparing accumulated frame times with durations.
constexpr double TIME_EPSILON = 1e-6;
}  // namespace

float Tweens::Evaluate(Ease ease, float t) {
  t = Mathf::Clamp01(t);
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return t * (2.0f - t);
    case Ease::InOutQuad:
      // The halves meet at t = 0.5, where both give 0.5; t = 0.75 gives 1 - 0.5 * 0.5 / 2 = 0.875.
      return t < 0.5f ? 2.0f * t * t : 1.0f - (2.0f - 2.0f * t) * (2.0f - 2.0f * t) / 2.0f;
  }
  return t;
}

// Ids count up from 1, so 0 matches no tween. A negative duration becomes 0, which completes on
// the first update after the delay.
Tweens::TweenId Tweens::Add(const Object& target, float seconds, TweenOptions options, Starter start) {
  Tween tween{++lastId_,          &target,         target.LifeToken(), std::max(0.0f, seconds),
              std::move(options), std::move(start)};
  tweens_.push_back(std::move(tween));
  return lastId_;
}

Tweens::TweenId Tweens::Move(GameObject& target, const Vec3& to, float seconds, TweenOptions options) {
  const bool world = options.space == Space::World;
  // The starter and applier keep this raw pointer and rely on AfterUpdate testing the target's
  // life token before it calls them.
  Transform* transform = &target.transform();
  return Add(target, seconds, std::move(options), [transform, to, world]() -> Applier {
    const Vec3 from = world ? transform->position() : transform->localPosition();
    return [transform, from, to, world](float t) {
      // Uses the end value itself at 1, since interpolation could miss it by a rounding error.
      const Vec3 value = t >= 1.0f ? to : Vec3::LerpUnclamped(from, to, t);
      world ? transform->SetPosition(value) : transform->SetLocalPosition(value);
    };
  });
}

Tweens::TweenId Tweens::Scale(GameObject& target, const Vec3& to, float seconds, TweenOptions options) {
  Transform* transform = &target.transform();
  return Add(target, seconds, std::move(options), [transform, to]() -> Applier {
    const Vec3 from = transform->localScale();
    return [transform, from, to](float t) {
      transform->SetLocalScale(t >= 1.0f ? to : Vec3::LerpUnclamped(from, to, t));
    };
  });
}

Tweens::TweenId Tweens::Rotate(GameObject& target, const Quat& to, float seconds, TweenOptions options) {
  const bool world = options.space == Space::World;
  Transform* transform = &target.transform();
  return Add(target, seconds, std::move(options), [transform, to, world]() -> Applier {
    const Quat from = world ? transform->rotation() : transform->localRotation();
    return [transform, from, to, world](float t) {
      const Quat value = t >= 1.0f ? to : Quat::Slerp(from, to, t);
      world ? transform->SetRotation(value) : transform->SetLocalRotation(value);
    };
  });
}

Tweens::TweenId Tweens::Fade(const Object& owner, std::function<float()> get, std::function<void(float)> set,
                             float to, float seconds, TweenOptions options) {
  return Add(owner, seconds, std::move(options),
             [get = std::move(get), set = std::move(set), to]() -> Applier {
               const float from = get();
               // From 1 to 0, progress 0.25 sets 0.75.
               return [set, from, to](float t) { set(t >= 1.0f ? to : from + (to - from) * t); };
             });
}

void Tweens::Cancel(TweenId id) {
  for (Tween& tween : tweens_) {
    if (tween.id == id) tween.finished = true;
  }
}

void Tweens::Cancel(const Object& target) {
  for (Tween& tween : tweens_) {
    if (tween.target == &target) tween.finished = true;
  }
}

bool Tweens::IsRunning(TweenId id) const {
  return std::any_of(tweens_.begin(), tweens_.end(),
                     [id](const Tween& tween) { return tween.id == id && !tween.finished; });
}

void Tweens::AfterUpdate() {
  const double deltaTime = world_.time().deltaTime;
  // Index loop: setters and completions may start new tweens, which wait for the next frame.
  const size_t count = tweens_.size();
  for (size_t i = 0; i < count; ++i) {
    if (tweens_[i].finished) continue;
    // Must come before the starter or applier runs, as both may touch the target.
    if (tweens_[i].life.expired()) {
      tweens_[i].finished = true;
      continue;
    }
    tweens_[i].elapsed += deltaTime;
    if (!tweens_[i].apply) {
      // The tolerance lets a sum of frame times that rounding left just short of the delay count
      // as having reached it.
      if (tweens_[i].elapsed + TIME_EPSILON < tweens_[i].options.delay) continue;
      // Held in a local first: the starter can run a caller's getter, which may add tweens and so
      // move the elements of tweens_.
      Applier apply = tweens_[i].start();
      tweens_[i].apply = std::move(apply);
    }
    Tween& tween = tweens_[i];
    const double running = tween.elapsed - tween.options.delay;
    // Being done skips the division below, so a duration of 0 never divides. With delay 0.5,
    // duration 1 and elapsed 0.75, running is 0.25 and the tween goes on.
    const bool done = running + TIME_EPSILON >= tween.duration;
    // A copy, because a setter that adds a tween may reallocate tweens_ while the applier runs.
    // For the same reason the reference above is not used after the call.
    Applier apply = tween.apply;
    const float progress =
        done ? 1.0f : Evaluate(tween.options.ease, static_cast<float>(running / tween.duration));
    apply(progress);
    if (!done || tweens_[i].finished) continue;  // cancelled by its own setter
    // Marked before the completion runs, so IsRunning is already false inside it.
    tweens_[i].finished = true;
    std::function<void()> onComplete = std::move(tweens_[i].options.onComplete);
    if (onComplete) onComplete();
  }
  std::erase_if(tweens_, [](const Tween& tween) { return tween.finished; });
}

}  // namespace engine
