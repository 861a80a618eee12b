/*
 * Turns frame time into clip positions, event calls and state changes for a layered animation
 * state machine. Evaluate first moves every layer with Advance, which records the stretch of clip
 * time covered and collects the events in it, then calls those events, then lets CheckTransitions
 * use the same stretch for exit times. Play, CrossFade, transitions and a new controller all
 * change state through Enter, which gives the layer a fresh entry number; Evaluate compares these
 * numbers to notice layers that a handler changed. The values_ and layers_ vectors run parallel to
 * the controller's parameters and layers, so they are rebuilt together with it. Lookups by name
 * return -1 or false after logging, and their callers then leave the state alone.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/animation/AnimatorSystem.h"

namespace engine {

namespace {

// Clip times this close count as equal, so a time landing exactly on a frame boundary (up to float
// rounding of the frame times) belongs to the frame that reaches it, and to that one only.
constexpr double TIME_EPSILON = 1e-5;

std::string Quoted(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

// Whether clip time t is in a frame's stretch: (from, to], or [from, to] on a state's first frame.
bool InStretch(double t, double from, double to, bool fromEntry) {
  // Both edges shift by the same amount, so neighbouring frames still share no event. If a frame
  // ends at 0.499995, an event at 0.5 fires in it (0.5 <= 0.500005), and the next frame, starting
  // there, rejects it (0.5 is not > 0.500005).
  const bool started = fromEntry ? t >= from - TIME_EPSILON : t > from + TIME_EPSILON;
  return started && t <= to + TIME_EPSILON;
}

// Calls visit(t) for every t = base + k * period (k = 0, 1, 2, ...) in the stretch, in order.
template <class Visit>
void ForEachRepeat(double base, double period, double from, double to, bool fromEntry, Visit visit) {
  // The first k may land just before the stretch, and InStretch then rejects it. With base 0.25,
  // period 1 and a stretch from 0.9 to 1.3, k starts at 0: 0.25 is rejected, 1.25 is visited and
  // 2.25 ends the loop. The lower bound of 0 keeps out points before base. The period must be
  // above zero, or t would never pass the end.
  double k = std::max(0.0, std::floor((from - TIME_EPSILON - base) / period));
  // Each t is computed afresh from k, so rounding errors do not add up over many repeats.
  for (double t = base + k * period; t <= to + TIME_EPSILON; t = base + (++k) * period) {
    if (InStretch(t, from, to, fromEntry)) visit(t);
  }
}

// Moves a playback by seconds of clip time; returns where it got before wrapping, measured from
// the start of the loop it was in.
template <class Playback>
double Move(Playback& playback, const AnimatorState& state, double seconds) {
  const double to = playback.time + seconds;
  if (!state.loop) {
    // Once held at the end, later frames cover an empty stretch, so an event at the very end does
    // not fire again.
    playback.time = std::min(to, static_cast<double>(state.length));
    return playback.time;
  }
  // For a clip of length 2 at time 1.5, moving 3 seconds gives to = 4.5: two loops are added, time
  // becomes 0.5, and 4.5 is returned so that callers can still see every point passed on the way.
  const double passed = std::floor(to / state.length);
  playback.loops += static_cast<int64_t>(passed);
  playback.time = to - passed * state.length;
  return to;
}

float Phase(double time, const AnimatorState& state) {
  return std::clamp(static_cast<float>(time / state.length), 0.0f, 1.0f);
}

}  // namespace

void Animator::SetController(std::shared_ptr<const AnimatorControllerAsset> controller) {
  controller_ = std::move(controller);
  values_.clear();
  layers_.clear();
  // With no controller both vectors stay empty, so Evaluate does nothing and Pose returns no
  // layers.
  if (!controller_) return;
  for (const AnimatorParameter& parameter : controller_->parameters)
    values_.push_back(parameter.defaultValue);
  layers_.resize(controller_->layers.size());
  for (size_t i = 0; i < layers_.size(); ++i) {
    layers_[i].weight = controller_->layers[i].weight;
    Enter(i, controller_->layers[i].defaultState, 0.0f, 0.0f);
  }
}

bool Animator::SetController(std::string_view name) {
  auto loaded = world().Get<AnimatorSystem>().LoadController(name);
  if (!loaded) return false;
  SetController(std::move(loaded));
  return true;
}

// ---- parameters ----

void Animator::SetBool(std::string_view name, bool value) {
  if (int i = FindParameterOrWarn(name, AnimatorParameterType::Bool); i >= 0) values_[i].boolValue = value;
}

bool Animator::GetBool(std::string_view name) const {
  const int i = FindParameterOrWarn(name, AnimatorParameterType::Bool);
  return i >= 0 && values_[i].boolValue;
}

void Animator::SetInteger(std::string_view name, int value) {
  if (int i = FindParameterOrWarn(name, AnimatorParameterType::Int); i >= 0) values_[i].intValue = value;
}

int Animator::GetInteger(std::string_view name) const {
  const int i = FindParameterOrWarn(name, AnimatorParameterType::Int);
  return i >= 0 ? values_[i].intValue : 0;
}

void Animator::SetFloat(std::string_view name, float value) {
  if (int i = FindParameterOrWarn(name, AnimatorParameterType::Float); i >= 0) values_[i].floatValue = value;
}

float Animator::GetFloat(std::string_view name) const {
  const int i = FindParameterOrWarn(name, AnimatorParameterType::Float);
  return i >= 0 ? values_[i].floatValue : 0.0f;
}

void Animator::SetTrigger(std::string_view name) {
  if (int i = FindParameterOrWarn(name, AnimatorParameterType::Trigger); i >= 0) values_[i].boolValue = true;
}

void Animator::ResetTrigger(std::string_view name) {
  if (int i = FindParameterOrWarn(name, AnimatorParameterType::Trigger); i >= 0) values_[i].boolValue = false;
}

// ---- states ----

void Animator::Play(std::string_view state, float normalizedTime) {
  size_t layer = 0;
  int index = -1;
  if (Resolve(state, layer, index)) Enter(layer, index, normalizedTime, 0.0f);
}

void Animator::CrossFade(std::string_view state, float seconds) {
  size_t layer = 0;
  int index = -1;
  // With seconds at zero or below, Enter starts no fade and this becomes a plain jump to the
  // state's start.
  if (Resolve(state, layer, index)) Enter(layer, index, 0.0f, seconds);
}

AnimatorStateInfo Animator::GetCurrentState(std::string_view layer) const {
  const int i = FindLayerOrWarn(layer);
  if (i < 0) return {};
  const Playback& playback = layers_[i].current;
  const AnimatorState& state = controller_->layers[i].states[playback.state];
  // Loops stay 0 for a non-looping state, so its value stops at 1.
  return {state.name, static_cast<float>(playback.loops + playback.time / state.length), state.length,
          state.loop};
}

bool Animator::IsInTransition(std::string_view layer) const {
  const int i = FindLayerOrWarn(layer);
  return i >= 0 && layers_[i].fadeDuration > 0;
}

float Animator::GetLayerWeight(std::string_view layer) const {
  const int i = FindLayerOrWarn(layer);
  return i >= 0 ? layers_[i].weight : 0.0f;
}

void Animator::SetLayerWeight(std::string_view layer, float weight) {
  const int i = FindLayerOrWarn(layer);
  // Written as a test for weight > 0 so that NaN, like a negative weight, is stored as 0.
  if (i >= 0) layers_[i].weight = weight > 0 ? std::min(weight, 1.0f) : 0.0f;
}

std::vector<AnimatorLayerPose> Animator::Pose() const {
  std::vector<AnimatorLayerPose> pose;
  for (size_t i = 0; i < layers_.size(); ++i) {
    const LayerRuntime& runtime = layers_[i];
    const AnimatorLayer& layer = controller_->layers[i];
    const AnimatorState& state = layer.states[runtime.current.state];
    const bool fading = runtime.fadeDuration > 0;
    // A fade 0.1 seconds into 0.4 gives the current state 0.25 and the one being left 0.75.
    const float fadeIn = fading ? std::clamp(runtime.fadeElapsed / runtime.fadeDuration, 0.0f, 1.0f) : 1.0f;
    AnimatorLayerPose& entry = pose.emplace_back();
    entry.layer = layer.name;
    entry.weight = runtime.weight;
    entry.current = {state.name, Phase(runtime.current.time, state), fadeIn};
    if (fading) {
      const AnimatorState& old = layer.states[runtime.fading.state];
      entry.fading = AnimatorStatePose{old.name, Phase(runtime.fading.time, old), 1.0f - fadeIn};
    }
  }
  return pose;
}

// ---- frame ----

void Animator::Evaluate(float deltaTime) {
  if (!controller_) return;
  const auto evaluated = controller_;  // stays alive while handlers run, even if they replace it
  // A negative or NaN speed freezes the animator just as 0 does.
  const float scaled = deltaTime * (speed > 0 ? speed : 0.0f);

  // All layers move before the first handler runs, so a handler sees every layer at its time for
  // this frame.
  std::vector<DueEvent> due;
  for (size_t i = 0; i < layers_.size(); ++i) Advance(i, scaled, due);
  // Taken before any handler runs, to tell afterwards which layers were entered anew.
  std::vector<uint64_t> entries;
  for (const LayerRuntime& runtime : layers_) entries.push_back(runtime.entry);

  for (const DueEvent& event : due) {
    // A handler may have disabled or destroyed this animator. The events left over are lost,
    // because their stretch of time has already been passed.
    if (!isActiveAndEnabled() || IsBeingDestroyed()) return;
    // The controller is compared first because a replacement may have fewer layers, or none, which
    // would make the index invalid. Setting the same asset again passes that test, but its layers
    // then carry new entry numbers and the old events are still dropped.
    if (controller_ != evaluated || layers_[event.layer].entry != event.entry) continue;
    currentEvent_ = event.event;
    gameObject().SendMessage(event.event->method);
    currentEvent_ = nullptr;
  }
  // The entries vector has one element per layer of the old controller and must not be matched
  // against the new layers.
  if (controller_ != evaluated) return;
  for (size_t i = 0; i < layers_.size(); ++i) {
    // A layer entered by a handler still holds the stretch of its previous state, so checking exit
    // times now would measure the new state with the old one's times.
    if (layers_[i].entry == entries[i]) CheckTransitions(i);
  }
}

void Animator::Advance(size_t index, float deltaTime, std::vector<DueEvent>& due) {
  LayerRuntime& runtime = layers_[index];
  const AnimatorLayer& layer = controller_->layers[index];
  const AnimatorState& state = layer.states[runtime.current.state];

  // Time and loops must be saved before Move, which wraps the one and raises the other.
  runtime.frameFrom = runtime.current.time;
  runtime.frameLoops = runtime.current.loops;
  runtime.frameFromEntry = runtime.entering;
  runtime.frameTo = Move(runtime.current, state, deltaTime * StateRate(state));
  runtime.entering = false;

  std::vector<std::pair<double, const AnimationEvent*>> passed;
  for (const AnimationEvent& event : state.events) {
    auto note = [&](double t) { passed.emplace_back(t, &event); };
    if (state.loop) {
      ForEachRepeat(event.time, state.length, runtime.frameFrom, runtime.frameTo, runtime.frameFromEntry,
                    note);
    } else if (InStretch(event.time, runtime.frameFrom, runtime.frameTo, runtime.frameFromEntry)) {
      note(event.time);
    }
  }
  // Repeats are collected event by event: events at 0.2 and 0.8 in a clip of length 1 may arrive
  // as 0.2, 1.2, 0.8, 1.8. Sorting puts them in playing order, and its stability keeps events with
  // equal times in asset order.
  std::stable_sort(passed.begin(), passed.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [time, event] : passed) due.push_back({index, runtime.entry, event});

  if (runtime.fadeDuration > 0) {
    const AnimatorState& old = layer.states[runtime.fading.state];
    // The result is ignored, since a state being left only needs its position for the pose.
    Move(runtime.fading, old, deltaTime * StateRate(old));
    // This time is already scaled by the animator's speed but not by the state's rate: at speed 2,
    // a fade of 0.4 lasts 0.2 seconds of frame time.
    runtime.fadeElapsed += deltaTime;
    // The tolerance lets a fade that lasts a whole number of frames end on the last of them
    // despite rounding. A zero fadeDuration is what marks a layer as not fading.
    if (runtime.fadeElapsed + TIME_EPSILON >= runtime.fadeDuration) {
      runtime.fading = {};
      runtime.fadeDuration = 0.0f;
      runtime.fadeElapsed = 0.0f;
    }
  }
}

void Animator::CheckTransitions(size_t index) {
  LayerRuntime& runtime = layers_[index];
  // Advance runs earlier in the frame, so a fade that ended in this frame no longer blocks
  // transitions.
  if (runtime.fadeDuration > 0) return;
  const AnimatorLayer& layer = controller_->layers[index];
  const int current = runtime.current.state;
  for (const AnimatorTransition& transition : layer.transitions) {
    // Unlike an "any" transition, one that names the current state as its source may also lead
    // back to it and restart it.
    const bool applies = transition.from == AnimatorTransition::ANY_STATE ? transition.to != current
                                                                          : transition.from == current;
    if (!applies) continue;
    if (transition.hasExitTime && !ExitTimeReached(runtime, layer.states[current], transition.exitTime))
      continue;
    // An empty condition list holds, so such a transition depends on its exit time alone, or is
    // taken at once without one.
    if (!std::all_of(transition.conditions.begin(), transition.conditions.end(),
                     [this](const AnimatorCondition& c) { return Holds(c); })) {
      continue;
    }
    // Triggers are cleared only after the whole transition is accepted. Parameters are shared by
    // all layers, so a trigger used up here is no longer set when later layers are checked in the
    // same frame.
    for (const AnimatorCondition& condition : transition.conditions) {
      if (condition.mode == AnimatorConditionMode::TriggerSet) values_[condition.parameter].boolValue = false;
    }
    Enter(index, transition.to, 0.0f, transition.duration);
    return;
  }
}

bool Animator::ExitTimeReached(const LayerRuntime& runtime, const AnimatorState& state,
                               float exitTime) const {
  // Stays true on later frames, so the transition can still wait for its conditions after the exit
  // time.
  if (!state.loop) return runtime.current.time + TIME_EPSILON >= exitTime * state.length;
  // The points exitTime, exitTime + 1, ... in loops since entering, measured from the start of the
  // loop this frame began in.
  const double base = (exitTime - static_cast<double>(runtime.frameLoops)) * state.length;
  // With exitTime 1.5 and length 2, the first loop has base 3, past its own end. In the second
  // loop frameLoops is 1 and base is 1, so the exit is reached halfway through; in the third, base
  // is -1 and the next repeat again falls at 1.
  bool reached = false;
  ForEachRepeat(base, state.length, runtime.frameFrom, runtime.frameTo, runtime.frameFromEntry,
                [&](double) { reached = true; });
  return reached;
}

bool Animator::Holds(const AnimatorCondition& condition) const {
  const AnimatorValue& value = values_[condition.parameter];
  const AnimatorParameterType type = controller_->parameters[condition.parameter].type;
  switch (condition.mode) {
    case AnimatorConditionMode::TriggerSet:
      return value.boolValue;
    case AnimatorConditionMode::Equals:
      if (type == AnimatorParameterType::Bool) return value.boolValue == condition.value.boolValue;
      if (type == AnimatorParameterType::Int) return value.intValue == condition.value.intValue;
      // Floats are compared exactly, with no tolerance.
      return value.floatValue == condition.value.floatValue;
    case AnimatorConditionMode::Greater:
      if (type == AnimatorParameterType::Int) return value.intValue > condition.value.intValue;
      return value.floatValue > condition.value.floatValue;
    case AnimatorConditionMode::Less:
      if (type == AnimatorParameterType::Int) return value.intValue < condition.value.intValue;
      return value.floatValue < condition.value.floatValue;
  }
  return false;
}

double Animator::StateRate(const AnimatorState& state) const {
  double rate = state.speed;
  if (state.speedParameter >= 0) {
    const float multiplier = values_[state.speedParameter].floatValue;
    // A negative or NaN parameter stops the state instead of running it backwards, as the
    // stretches expect time not to decrease.
    rate *= multiplier > 0 ? std::min(multiplier, AnimatorControllerAsset::MAX_SPEED) : 0.0f;
  }
  return rate;
}

void Animator::Enter(size_t index, int state, float normalizedTime, float fadeSeconds) {
  LayerRuntime& runtime = layers_[index];
  const AnimatorState& entered = controller_->layers[index].states[state];
  // A layer that has not entered a state yet has index -1 and nothing to fade from.
  if (fadeSeconds > 0 && runtime.current.state >= 0) {
    // Must be copied before current is overwritten below. If a fade was already running, the state
    // it was leaving is dropped and only the latest current state fades out.
    runtime.fading = runtime.current;
    runtime.fadeDuration = fadeSeconds;
  } else {
    runtime.fading = {};
    runtime.fadeDuration = 0.0f;
  }
  runtime.fadeElapsed = 0.0f;
  // Negative, NaN and infinite starts all become 0.
  float start = normalizedTime > 0 && std::isfinite(normalizedTime) ? normalizedTime : 0.0f;
  if (!entered.loop) start = std::min(start, 1.0f);
  runtime.current = {state, 0.0, 0};
  // Going through Move also counts whole loops: a looping state of length 2 entered at 2.25 moves
  // 4.5 seconds, giving 2 loops and time 0.5, so GetCurrentState reports 2.25 at once.
  Move(runtime.current, entered, start * static_cast<double>(entered.length));
  runtime.entering = true;
  // Changes even when the same state is entered again, and the counter is not reset with the
  // controller, so numbers held from before cannot match a later entry.
  runtime.entry = ++nextEntry_;
}

// ---- lookups ----

bool Animator::Resolve(std::string_view name, size_t& layer, int& state) const {
  if (!controller_) {
    Warn("no controller, no state " + Quoted(name));
    return false;
  }
  // Splits at the first dot. If that finds no layer or no state, the search below tries the full
  // text, so a state whose own name contains a dot can still be found.
  if (const size_t dot = name.find('.'); dot != std::string_view::npos) {
    const int qualifiedLayer = controller_->FindLayer(name.substr(0, dot));
    if (qualifiedLayer >= 0) {
      state = controller_->layers[qualifiedLayer].FindState(name.substr(dot + 1));
      if (state >= 0) {
        layer = static_cast<size_t>(qualifiedLayer);
        return true;
      }
    }
  }
  for (size_t i = 0; i < controller_->layers.size(); ++i) {
    state = controller_->layers[i].FindState(name);
    if (state >= 0) {
      layer = i;
      return true;
    }
  }
  Warn("no state " + Quoted(name) + " in " + controller_->source);
  return false;
}

int Animator::FindLayerOrWarn(std::string_view layer) const {
  if (!controller_) {
    Warn("no controller, no layer " + Quoted(layer));
    return -1;
  }
  const int i = controller_->FindLayer(layer);
  if (i < 0) Warn("no layer " + Quoted(layer) + " in " + controller_->source);
  return i;
}

int Animator::FindParameterOrWarn(std::string_view name, AnimatorParameterType type) const {
  if (!controller_) {
    Warn("no controller, no parameter " + Quoted(name));
    return -1;
  }
  const int i = controller_->FindParameter(name);
  if (i < 0) {
    Warn("no parameter " + Quoted(name) + " in " + controller_->source);
    return -1;
  }
  // Bool and Trigger parameters both live in boolValue; this check keeps SetBool from setting a
  // trigger and SetTrigger from setting a bool.
  if (controller_->parameters[i].type != type) {
    Warn("parameter " + Quoted(name) + " is a " + AnimatorParameterTypeName(controller_->parameters[i].type) +
         ", not a " + AnimatorParameterTypeName(type));
    return -1;
  }
  return i;
}

void Animator::Warn(const std::string& text) const {
  world().logger().Write(LogLevel::Warning, "Animator on " + Quoted(gameObject().name()) + ": " + text);
}

// ---- lifecycle ----

void Animator::OnEnable() {
  // Layers are left untouched, so a re-enabled animator goes on from where it stopped.
  world().Get<AnimatorSystem>().Add(*this);
}

void Animator::OnDisable() {
  // Find does not create the service, so disabling an animator never brings an AnimatorSystem into
  // being just to be removed from it.
  if (auto* system = world().Find<AnimatorSystem>()) system->Remove(*this);
}

}  // namespace engine
