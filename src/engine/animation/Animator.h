#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/animation/AnimatorControllerAsset.h"

namespace engine {

// What GetCurrentState tells about the state a layer plays.
struct AnimatorStateInfo {
  std::string name;  // empty when the layer is unknown or no controller is set
  // Clip time over clip length, counting the loops played: 2.25 is a quarter into the third loop.
  float normalizedTime = 0.0f;
  float length = 0.0f;  // seconds
  bool loop = false;
};

// One state as the renderer poses it: by name, how far into its clip, and how much it counts.
struct AnimatorStatePose {
  std::string_view state;
  float phase = 0.0f;  // position in the clip, in [0, 1]
  float weight = 1.0f;
};

// One layer of the pose. While a cross-fade runs, fading is the state being left, with weight
// 1 - current.weight.
struct AnimatorLayerPose {
  std::string_view layer;
  float weight = 1.0f;  // the layer's weight
  AnimatorStatePose current;
  std::optional<AnimatorStatePose> fading;
};

// Plays an animation state machine (an AnimatorControllerAsset) on its object.
//
// Every frame, in the AfterUpdate phase (after Update, routines and delayed calls; before
// LateUpdate), the world's AnimatorSystem evaluates every enabled animator in the order they were
// enabled. Each evaluation:
//   1. every layer's current state moves by deltaTime * speed * state speed (* its speed
//      parameter); a looping clip wraps, a non-looping one holds at its end; a running cross-fade
//      advances and ends once its duration has passed;
//   2. the clip events of the current states whose times fall in this frame's stretch of clip time
//      are called through GameObject::SendMessage, layer by layer in asset order and in time order
//      within a layer. The stretch is (previous, now], plus its start on the state's first frame, so
//      an event at time 0 fires when the state is entered, an event exactly on a frame boundary
//      fires on the frame that reaches it, and a looping clip fires each event once per loop.
//      Events of a state being faded out never fire. A handler that changes a layer's state (Play,
//      CrossFade) drops the remaining events of that layer;
//   3. each layer's transitions are checked in asset order, unless a cross-fade runs or a handler
//      just changed the layer (so handlers' parameter changes count this frame): the first whose
//      conditions hold and whose exit time is reached is taken, and the triggers it uses are
//      consumed. "Any" transitions never re-enter the state playing. An exit time e of a
//      non-looping state holds once normalizedTime >= e; of a looping state, on the frame whose
//      stretch passes e, e + 1, e + 2, ... (once per loop).
// A state entered by code before the evaluation plays from this frame; one entered by a transition
// or by an event handler plays from the next.
//
// Names: "Layer.State" names a state of a layer; a plain "State" is looked up in every layer, first
// match. Mistakes from game code (unknown names, wrong parameter types, no controller) log a warning
// and change nothing.
class Animator : public Component {
 public:
  // Multiplies the time of every layer; 0 freezes the animator.
  float speed = 1.0f;

  // Uses this controller from now on: parameters take their defaults and every layer enters its
  // default state. Null clears it.
  void SetController(std::shared_ptr<const AnimatorControllerAsset> controller);
  // The controller "<content.dir>/animation/<name>.anim.json" (see AnimatorSystem::LoadController);
  // false, keeping the current one, when it cannot be loaded.
  bool SetController(std::string_view name);
  const AnimatorControllerAsset* controller() const { return controller_.get(); }

  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  // A trigger stays set until a transition that uses it is taken, or until reset.
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);

  // Jumps to the state at once (no cross-fade), at normalizedTime (clamped to [0, 1] for a
  // non-looping state); a running cross-fade on that layer ends.
  void Play(std::string_view state, float normalizedTime = 0.0f);
  // Fades from the layer's current state into the given one, entered at its start, over seconds.
  // The faded-in state is the current one from now on.
  void CrossFade(std::string_view state, float seconds);

  AnimatorStateInfo GetCurrentState(std::string_view layer) const;
  bool IsInTransition(std::string_view layer) const;
  float GetLayerWeight(std::string_view layer) const;
  void SetLayerWeight(std::string_view layer, float weight);  // clamped to [0, 1]

  // Per layer, in asset order: what to pose. The names point into the controller; they stay valid
  // until the controller is changed.
  std::vector<AnimatorLayerPose> Pose() const;

  // While a clip event's method runs: that event, to read its argument. Null otherwise.
  const AnimationEvent* currentEvent() const { return currentEvent_; }

  // One frame of the state machine (called by AnimatorSystem).
  void Evaluate(float deltaTime);

  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Playback {
    int state = -1;     // index in the layer, -1 for none
    double time = 0;    // seconds into the clip: [0, length) when looping; stops at length otherwise
    int64_t loops = 0;  // loops completed since the state was entered
  };
  struct LayerRuntime {
    Playback current;
    Playback fading;  // the state being faded out, when fadeDuration > 0
    float fadeDuration = 0.0f;
    float fadeElapsed = 0.0f;
    float weight = 1.0f;
    bool entering = true;  // the current state's first frame is still to come
    uint64_t entry = 0;    // changes whenever the current state is (re)entered
    // This frame's stretch of clip time (seconds from the start of the loop it began in), and the
    // loops completed before it, for exit times.
    double frameFrom = 0;
    double frameTo = 0;
    int64_t frameLoops = 0;
    bool frameFromEntry = false;
  };
  struct DueEvent {
    size_t layer;
    uint64_t entry;
    const AnimationEvent* event;
  };

  bool Resolve(std::string_view name, size_t& layer, int& state) const;
  int FindLayerOrWarn(std::string_view layer) const;
  int FindParameterOrWarn(std::string_view name, AnimatorParameterType type) const;
  void Warn(const std::string& text) const;
  void Enter(size_t layer, int state, float normalizedTime, float fadeSeconds);
  double StateRate(const AnimatorState& state) const;
  void Advance(size_t layer, float deltaTime, std::vector<DueEvent>& due);
  void CheckTransitions(size_t layer);
  bool ExitTimeReached(const LayerRuntime& runtime, const AnimatorState& state, float exitTime) const;
  bool Holds(const AnimatorCondition& condition) const;

  std::shared_ptr<const AnimatorControllerAsset> controller_;
  std::vector<AnimatorValue> values_;  // per parameter of the controller
  std::vector<LayerRuntime> layers_;   // per layer of the controller
  uint64_t nextEntry_ = 0;
  const AnimationEvent* currentEvent_ = nullptr;
};

}  // namespace engine
