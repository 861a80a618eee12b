#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Transform.h"
#include "engine/WorldSystem.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

namespace engine {

class GameObject;
class Object;
class World;

enum class Ease { Linear, InQuad, OutQuad, InOutQuad };

struct TweenOptions {
  Ease ease = Ease::Linear;
  float delay = 0;            // seconds before the tween starts; its start value is read then
  Space space = Space::Self;  // Move and Rotate: local (Self) or world values
  std::function<void()> onComplete = nullptr;  // called once, after the end value is set
};

// Moves, scales, turns and fades things over time (world.Get<Tweens>()). Tweens advance by the frame
// time in AfterUpdate, land exactly on their end value and then call their completion. A tween ends
// without completing when its target is destroyed or it is cancelled.
class Tweens : public WorldSystem {
 public:
  using TweenId = uint64_t;

  explicit Tweens(World& world) : world_(world) {}

  TweenId Move(GameObject& target, const Vec3& to, float seconds, TweenOptions options = {});
  TweenId Scale(GameObject& target, const Vec3& to, float seconds, TweenOptions options = {});
  TweenId Rotate(GameObject& target, const Quat& to, float seconds, TweenOptions options = {});
  // Any float: a widget's alpha, a colour channel. owner ends the tween when destroyed and is what
  // Cancel(target) matches.
  TweenId Fade(const Object& owner, std::function<float()> get, std::function<void(float)> set, float to,
               float seconds, TweenOptions options = {});

  // Ends tweens without completing them.
  void Cancel(TweenId id);
  void Cancel(const Object& target);
  bool IsRunning(TweenId id) const;

  // Eased progress for t in [0, 1].
  static float Evaluate(Ease ease, float t);

  void AfterUpdate() override;

 private:
  // Sets the value for eased progress in [0, 1]; 1 gives exactly the end value.
  using Applier = std::function<void(float)>;
  // Reads the start value when the delay is over and returns the applier from it.
  using Starter = std::function<Applier()>;

  struct Tween {
    TweenId id;
    const Object* target;
    std::weak_ptr<char> life;
    float duration;
    TweenOptions options;
    Starter start;
    Applier apply = nullptr;  // set once started
    double elapsed = 0;
    bool finished = false;
  };

  TweenId Add(const Object& target, float seconds, TweenOptions options, Starter start);

  World& world_;
  TweenId lastId_ = 0;
  std::vector<Tween> tweens_;
};

}  // namespace engine
