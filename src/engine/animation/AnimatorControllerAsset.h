#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// An animation state machine as stored in content/animation/<Name>.anim.json. The document is one
// object with two keys:
//
//   {
//     "parameters": [
//       {"name": "Speed_f", "type": "float", "default": 0.5},   // "bool", "int", "float" or "trigger"
//       {"name": "IsAttack", "type": "bool"}                     // "default" is optional (false / 0)
//     ],
//     "layers": [{
//       "name": "TopMovement",          // no '.' in layer names: "Layer.State" names a state
//       "weight": 1,                    // optional, in [0, 1], default 1
//       "defaultState": "Idle",         // entered when the controller is set
//       "states": [{
//         "name": "Attack",             // unique in its layer; "Any" is reserved
//         "length": 0.3,                // clip length in seconds, at least MIN_CLIP_LENGTH
//         "loop": true,                 // optional, default false
//         "speed": 1,                   // optional, in [0, MAX_SPEED], default 1
//         "speedParameter": "Speed_f",  // optional float parameter multiplying the speed
//         "events": [                   // optional; time in seconds within the clip, in [0, length]
//           {"time": 0.1, "method": "ShootEvent"},
//           {"time": 0.3, "method": "Hit", "int": 2}   // at most one of "int", "float", "string"
//         ]
//       }],
//       "transitions": [{               // optional; checked in the order written
//         "from": "Attack",             // a state of this layer, or "Any"
//         "to": "Idle",
//         "conditions": [               // all must hold; optional
//           {"parameter": "IsAttack", "equals": false},  // bool: "equals"
//           {"parameter": "Ammo", "greater": 0},         // int and float: "equals", "greater" or "less"
//           {"parameter": "Throw"}                       // trigger: holds while set, consumed on use
//         ],
//         "exitTime": 1.0,              // optional: fraction of the clip the state must have reached
//         "duration": 0.1               // optional cross-fade in seconds, default 0
//       }]
//     }]
//   }
//
// A transition needs conditions or an exit time. Unknown keys, wrong types, out-of-range numbers,
// duplicate names and names of states or parameters that do not exist are refused; the message names
// the file and the JSON path of the bad item ("Rooster.anim.json: $.layers[1].states[0].length: ...").
// The parsed asset is immutable and shared by every Animator that uses it.

enum class AnimatorParameterType { Bool, Int, Float, Trigger };

const char* AnimatorParameterTypeName(AnimatorParameterType type);

// The value of one parameter; the field that counts follows the parameter's type (a trigger uses
// boolValue: set or not).
struct AnimatorValue {
  bool boolValue = false;
  int intValue = 0;
  float floatValue = 0.0f;
};

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Float;
  AnimatorValue defaultValue;
};

enum class AnimationEventArgument { None, Int, Float, String };

// A method called by name on the animated object's components when the clip passes its time.
struct AnimationEvent {
  float time = 0.0f;  // seconds within the clip
  std::string method;
  AnimationEventArgument argument = AnimationEventArgument::None;
  int intParameter = 0;
  float floatParameter = 0.0f;
  std::string stringParameter;
};

struct AnimatorState {
  std::string name;
  float length = 1.0f;  // seconds
  bool loop = false;
  float speed = 1.0f;
  int speedParameter = -1;             // index of a float parameter multiplying speed, or -1
  std::vector<AnimationEvent> events;  // sorted by time
};

enum class AnimatorConditionMode { Equals, Greater, Less, TriggerSet };

struct AnimatorCondition {
  int parameter = 0;  // index into the asset's parameters
  AnimatorConditionMode mode = AnimatorConditionMode::Equals;
  AnimatorValue value;  // compared with the parameter's field of its type
};

struct AnimatorTransition {
  static constexpr int ANY_STATE = -1;

  int from = ANY_STATE;  // state index in the layer, or ANY_STATE
  int to = 0;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 0.0f;  // fraction of the clip
  float duration = 0.0f;  // seconds of cross-fade
};

struct AnimatorLayer {
  std::string name;
  float weight = 1.0f;
  int defaultState = 0;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;

  // Index of the state of that name, or -1.
  int FindState(std::string_view stateName) const;
};

struct AnimatorControllerAsset {
  static constexpr float MIN_CLIP_LENGTH = 0.001f;
  static constexpr float MAX_SPEED = 100.0f;

  // The outcome of a load: the asset, or a message naming the source and the bad item.
  struct LoadResult {
    std::shared_ptr<const AnimatorControllerAsset> asset;
    std::string error;
  };

  // Parses a document; source names it in messages (usually the file path).
  static LoadResult Parse(std::string_view text, std::string_view source);
  static LoadResult LoadFile(const std::string& path);

  // Index of the parameter or layer of that name, or -1.
  int FindParameter(std::string_view parameterName) const;
  int FindLayer(std::string_view layerName) const;

  std::string source;
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorLayer> layers;
};

}  // namespace engine
