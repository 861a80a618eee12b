/*
 * Shared helpers for the animation tests: they build controller documents as JSON text, parse
 * them, and run them on a single animated object. AnimatedObject owns the world and steps it,
 * while EventRecorder exposes methods under the names that the clip events call and notes what
 * arrives. Listen has to come before the steps whose events a test wants to see.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/World.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorControllerAsset.h"

namespace animtest {

constexpr double FRAME = 0.02;

// The check does not stop the test, so a failed parse returns null and a caller that reads the
// asset must check it first.
inline std::shared_ptr<const engine::AnimatorControllerAsset> ParseOrFail(const std::string& text) {
  auto loaded = engine::AnimatorControllerAsset::Parse(text, "test.anim.json");
  EXPECT_TRUE(loaded.asset) << loaded.error;
  return loaded.asset;
}

// A document with one layer, "Base".
inline std::string OneLayer(const std::string& parameters, const std::string& defaultState,
                            const std::string& states, const std::string& transitions = "") {
  // The arguments go inside the brackets, so an empty string gives an empty array and several
  // items need their own commas.
  return R"({"parameters": [)" + parameters + R"(], "layers": [{"name": "Base", "defaultState": ")" +
         defaultState + R"(", "states": [)" + states + R"(], "transitions": [)" + transitions + "]}]}";
}

// Exposes the given methods and notes every call with the frame it came in and the event's data.
class EventRecorder : public engine::Component {
 public:
  struct Call {
    std::string method;
    uint64_t frame;
    engine::AnimationEvent event;
  };

  void Listen(const std::vector<std::string>& methods) {
    for (const std::string& method : methods) {
      ExposeMethod(method, [this, method] {
        const engine::AnimationEvent* event = GetComponent<engine::Animator>()->currentEvent();
        // The event is copied, because currentEvent goes back to null after the handler.
        calls.push_back({method, world().time().frameCount, event ? *event : engine::AnimationEvent{}});
        // Runs after the call is noted, so a hook that changes the state can't lose the record. It
        // is looked up at call time and may be set after Listen.
        if (onCall) onCall(method);
      });
    }
  }

  std::vector<std::pair<std::string, uint64_t>> MethodsAndFrames() const {
    std::vector<std::pair<std::string, uint64_t>> result;
    for (const Call& call : calls) result.emplace_back(call.method, call.frame);
    return result;
  }

  std::vector<Call> calls;
  std::function<void(const std::string&)> onCall;
};

// A world with one object carrying an Animator and an EventRecorder.
struct AnimatedObject {
  explicit AnimatedObject(const std::string& assetText, engine::WorldConfig config = {})
      : world(std::move(config)),
        object(world.CreateObject("Rooster")),
        animator(object.AddComponent<engine::Animator>()),
        recorder(object.AddComponent<EventRecorder>()) {
    world.logger().SetSink({});  // lines are kept for Logged, not printed
    // An empty text leaves the animator without a controller, for tests that set one by name.
    if (!assetText.empty()) animator.SetController(ParseOrFail(assetText));
  }

  void Steps(int count, double frameTime = FRAME) {
    for (int i = 0; i < count; ++i) world.Step(frameTime);
  }

  bool Logged(const std::string& text) {
    for (const engine::LogLine& line : world.logger().Lines()) {
      if (line.text.find(text) != std::string::npos) return true;
    }
    return false;
  }

  // Must stay first: members are built in this order, and the references below point into the
  // world.
  engine::World world;
  engine::GameObject& object;
  engine::Animator& animator;
  EventRecorder& recorder;
};

}  // namespace animtest
