/*
 * Turns the text of an animation controller into a checked asset in which references by name have
 * become indexes. LoadFile passes the file's bytes to Parse, which builds a JSON tree and lets a
 * Reader fill a new asset from it. The helpers carry the JSON path of the value they check, so a
 * refusal can say where it happened. The first refusal ends the load: Fail throws, Parse catches,
 * and the caller gets a message and no asset. Order matters, since a name can be looked up only
 * after its owner was stored.
 */
#include "engine/animation/AnimatorControllerAsset.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

namespace engine {

namespace {

using Json = nlohmann::json;

// Stands for "any source state" in a transition's "from". ReadState refuses it as a state name, so
// the word keeps a single meaning.
constexpr const char* ANY_STATE_NAME = "Any";

// A refused item: the JSON path of the item and what is wrong with it.
struct AssetError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Being noreturn, it can end a function such as ReadNumber or ReadParameterType in place of a
// return value. The exception must stay an AssetError, the one type Parse catches around the
// Reader.
[[noreturn]] void Fail(const std::string& path, const std::string& problem) {
  throw AssetError(path + ": " + problem);
}

std::string Quoted(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

// Child("$", "layers") gives "$.layers", and Element on that with index 1 gives "$.layers[1]";
// indexes count from 0.
std::string Child(const std::string& path, const char* key) {
  return path + "." + key;
}

std::string Element(const std::string& path, size_t index) {
  return path + "[" + std::to_string(index) + "]";
}

// Checks the keys as well as the type, so a misspelt optional key is refused instead of silently
// leaving the default. A key newly read by the Reader must also join the list its caller passes
// here.
const Json& ExpectObject(const Json& value, const std::string& path,
                         std::initializer_list<const char*> allowedKeys) {
  if (!value.is_object()) Fail(path, "expected an object");
  for (const auto& item : value.items()) {
    const std::string& key = item.key();
    if (std::find_if(allowedKeys.begin(), allowedKeys.end(), [&](const char* k) { return key == k; }) ==
        allowedKeys.end()) {
      Fail(path + "." + key, "unknown key");
    }
  }
  return value;
}

const Json& ExpectArray(const Json& value, const std::string& path) {
  if (!value.is_array()) Fail(path, "expected an array");
  return value;
}

const Json& Required(const Json& object, const std::string& path, const char* key) {
  auto it = object.find(key);
  if (it == object.end()) Fail(Child(path, key), "missing");
  return *it;
}

// Null means the key is absent. A key written with the JSON value null is present, so it comes
// back as a pointer and is then refused by the type check that follows.
const Json* Optional(const Json& object, const char* key) {
  auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

std::string ReadName(const Json& value, const std::string& path) {
  if (!value.is_string()) Fail(path, "expected a string");
  std::string text = value.get<std::string>();
  if (text.empty()) Fail(path, "empty name");
  return text;
}

bool ReadBool(const Json& value, const std::string& path) {
  if (!value.is_boolean()) Fail(path, "expected true or false");
  return value.get<bool>();
}

float ReadNumber(const Json& value, const std::string& path, float min, float max) {
  if (!value.is_number()) Fail(path, "expected a number");
  const double number = value.get<double>();
  // The range is tested on the double, before narrowing: 1e300 is finite as a double but fits no
  // float, and converting it first would be undefined behaviour.
  if (std::isfinite(number) && number >= min && number <= max) return static_cast<float>(number);
  std::ostringstream range;
  // The largest float as max stands for no upper bound, so the message leaves it out; ReadAnyFloat
  // has no lower bound either and gets the next message.
  if (max == std::numeric_limits<float>::max() && min > -max) {
    range << "must be at least " << min;
  } else if (max == std::numeric_limits<float>::max()) {
    range << "must be a number in the float range";
  } else {
    range << "must be in [" << min << ", " << max << "]";
  }
  Fail(path, range.str());
}

float ReadAnyFloat(const Json& value, const std::string& path) {
  return ReadNumber(value, path, -std::numeric_limits<float>::max(), std::numeric_limits<float>::max());
}

int ReadInt(const Json& value, const std::string& path) {
  if (!value.is_number_integer()) Fail(path, "expected an integer");
  // The parser keeps non-negative integers as unsigned 64-bit, so those are compared unsigned.
  // Read as signed, 18446744073709551615 would turn into -1 and pass. 3000000000 is above
  // 2147483647 and is refused.
  const bool fits = value.is_number_unsigned()
                        ? value.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int>::max())
                        : value.get<int64_t>() >= std::numeric_limits<int>::min() &&
                              value.get<int64_t>() <= std::numeric_limits<int>::max();
  if (!fits) Fail(path, "out of the 32-bit integer range");
  return static_cast<int>(value.get<int64_t>());
}

// Fills only the field that belongs to the type; the others keep their zero defaults. Parameter
// defaults and condition values both come through here, so an int parameter refuses 0.5 in either
// place.
AnimatorValue ReadValue(const Json& value, const std::string& path, AnimatorParameterType type) {
  AnimatorValue result;
  switch (type) {
    case AnimatorParameterType::Bool:
    case AnimatorParameterType::Trigger:
      result.boolValue = ReadBool(value, path);
      break;
    case AnimatorParameterType::Int:
      result.intValue = ReadInt(value, path);
      break;
    case AnimatorParameterType::Float:
      result.floatValue = ReadAnyFloat(value, path);
      break;
  }
  return result;
}

// Matches against AnimatorParameterTypeName, so there is one table of type words. A new type has
// to be added to this list too, or documents using it are refused.
AnimatorParameterType ReadParameterType(const Json& value, const std::string& path) {
  if (!value.is_string()) Fail(path, "expected a string");
  const std::string name = value.get<std::string>();
  for (AnimatorParameterType type : {AnimatorParameterType::Bool, AnimatorParameterType::Int,
                                     AnimatorParameterType::Float, AnimatorParameterType::Trigger}) {
    if (name == AnimatorParameterTypeName(type)) return type;
  }
  Fail(path, "unknown type " + Quoted(name) + " (bool, int, float or trigger)");
}

// Reads the parts of one document, with the names seen so far for cross references.
class Reader {
 public:
  // Parameters are read first whatever the key order in the file, because states and conditions
  // turn parameter names into indexes while the layers are read.
  void ReadDocument(const Json& document, AnimatorControllerAsset& asset) {
    const std::string root = "$";
    ExpectObject(document, root, {"parameters", "layers"});
    if (const Json* parameters = Optional(document, "parameters")) {
      const std::string path = Child(root, "parameters");
      ExpectArray(*parameters, path);
      for (size_t i = 0; i < parameters->size(); ++i) {
        asset.parameters.push_back(ReadParameter((*parameters)[i], Element(path, i), asset));
      }
    }
    const std::string path = Child(root, "layers");
    const Json& layers = ExpectArray(Required(document, root, "layers"), path);
    if (layers.empty()) Fail(path, "needs at least one layer");
    for (size_t i = 0; i < layers.size(); ++i) {
      asset.layers.push_back(ReadLayer(layers[i], Element(path, i), asset));
    }
  }

 private:
  AnimatorParameter ReadParameter(const Json& value, const std::string& path,
                                  const AnimatorControllerAsset& asset) {
    ExpectObject(value, path, {"name", "type", "default"});
    AnimatorParameter parameter;
    parameter.name = ReadName(Required(value, path, "name"), Child(path, "name"));
    if (asset.FindParameter(parameter.name) >= 0) {
      Fail(Child(path, "name"), "duplicate parameter " + Quoted(parameter.name));
    }
    parameter.type = ReadParameterType(Required(value, path, "type"), Child(path, "type"));
    if (const Json* initial = Optional(value, "default")) {
      if (parameter.type == AnimatorParameterType::Trigger) {
        Fail(Child(path, "default"), "a trigger starts unset and takes no default");
      }
      parameter.defaultValue = ReadValue(*initial, Child(path, "default"), parameter.type);
    }
    return parameter;
  }

  // Builds the layer as a local value and returns it, so FindLayer on the asset sees only the
  // earlier layers. States come before the default state and the transitions, which lets a
  // transition name a state written further down.
  AnimatorLayer ReadLayer(const Json& value, const std::string& path, const AnimatorControllerAsset& asset) {
    ExpectObject(value, path, {"name", "weight", "defaultState", "states", "transitions"});
    AnimatorLayer layer;
    layer.name = ReadName(Required(value, path, "name"), Child(path, "name"));
    // A dot would make "Layer.State" ambiguous: "A.B.C" could be state C in layer "A.B" or state
    // "B.C" in layer A. With this rule the first dot ends the layer name.
    if (layer.name.find('.') != std::string::npos) Fail(Child(path, "name"), "a layer name has no '.'");
    if (asset.FindLayer(layer.name) >= 0) Fail(Child(path, "name"), "duplicate layer " + Quoted(layer.name));
    if (const Json* weight = Optional(value, "weight")) {
      layer.weight = ReadNumber(*weight, Child(path, "weight"), 0.0f, 1.0f);
    }

    const std::string statesPath = Child(path, "states");
    const Json& states = ExpectArray(Required(value, path, "states"), statesPath);
    if (states.empty()) Fail(statesPath, "needs at least one state");
    for (size_t i = 0; i < states.size(); ++i) {
      layer.states.push_back(ReadState(states[i], Element(statesPath, i), layer, asset));
    }

    const std::string defaultPath = Child(path, "defaultState");
    layer.defaultState = StateIndex(Required(value, path, "defaultState"), defaultPath, layer, false);

    if (const Json* transitions = Optional(value, "transitions")) {
      const std::string transitionsPath = Child(path, "transitions");
      ExpectArray(*transitions, transitionsPath);
      for (size_t i = 0; i < transitions->size(); ++i) {
        layer.transitions.push_back(
            ReadTransition((*transitions)[i], Element(transitionsPath, i), layer, asset));
      }
    }
    return layer;
  }

  AnimatorState ReadState(const Json& value, const std::string& path, const AnimatorLayer& layer,
                          const AnimatorControllerAsset& asset) {
    ExpectObject(value, path, {"name", "length", "loop", "speed", "speedParameter", "events"});
    AnimatorState state;
    state.name = ReadName(Required(value, path, "name"), Child(path, "name"));
    if (state.name == ANY_STATE_NAME) Fail(Child(path, "name"), "\"Any\" is kept for transitions");
    if (layer.FindState(state.name) >= 0) Fail(Child(path, "name"), "duplicate state " + Quoted(state.name));
    // Read before the events, whose times are checked against it. The lower bound keeps the length
    // above zero.
    state.length = ReadNumber(Required(value, path, "length"), Child(path, "length"),
                              AnimatorControllerAsset::MIN_CLIP_LENGTH, std::numeric_limits<float>::max());
    if (const Json* loop = Optional(value, "loop")) state.loop = ReadBool(*loop, Child(path, "loop"));
    if (const Json* speed = Optional(value, "speed")) {
      state.speed = ReadNumber(*speed, Child(path, "speed"), 0.0f, AnimatorControllerAsset::MAX_SPEED);
    }
    if (const Json* speedParameter = Optional(value, "speedParameter")) {
      const std::string parameterPath = Child(path, "speedParameter");
      state.speedParameter = ParameterIndex(*speedParameter, parameterPath, asset);
      if (asset.parameters[state.speedParameter].type != AnimatorParameterType::Float) {
        Fail(parameterPath, "the speed parameter must be a float");
      }
    }
    if (const Json* events = Optional(value, "events")) {
      const std::string eventsPath = Child(path, "events");
      ExpectArray(*events, eventsPath);
      for (size_t i = 0; i < events->size(); ++i) {
        state.events.push_back(ReadEvent((*events)[i], Element(eventsPath, i), state.length));
      }
      // The file may list events in whatever order, while AnimatorState promises them sorted. The
      // stable sort keeps events with equal times as written: times 0.3, 0.1, 0.3 become 0.1, then
      // the first 0.3, then the second.
      std::stable_sort(state.events.begin(), state.events.end(),
                       [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    }
    return state;
  }

  AnimationEvent ReadEvent(const Json& value, const std::string& path, float clipLength) {
    ExpectObject(value, path, {"time", "method", "int", "float", "string"});
    AnimationEvent event;
    event.time = ReadNumber(Required(value, path, "time"), Child(path, "time"), 0.0f, clipLength);
    event.method = ReadName(Required(value, path, "method"), Child(path, "method"));
    const Json* intArgument = Optional(value, "int");
    const Json* floatArgument = Optional(value, "float");
    const Json* stringArgument = Optional(value, "string");
    // Each comparison adds 0 or 1, so the sum counts the arguments given. With none, argument
    // stays None; with one, it tells which of the three fields counts.
    if ((intArgument != nullptr) + (floatArgument != nullptr) + (stringArgument != nullptr) > 1) {
      Fail(path, "at most one of \"int\", \"float\" and \"string\"");
    }
    if (intArgument) {
      event.argument = AnimationEventArgument::Int;
      event.intParameter = ReadInt(*intArgument, Child(path, "int"));
    } else if (floatArgument) {
      event.argument = AnimationEventArgument::Float;
      event.floatParameter = ReadAnyFloat(*floatArgument, Child(path, "float"));
    } else if (stringArgument) {
      // Checked by hand and not through ReadName, because an event's text argument may be empty.
      if (!stringArgument->is_string()) Fail(Child(path, "string"), "expected a string");
      event.argument = AnimationEventArgument::String;
      event.stringParameter = stringArgument->get<std::string>();
    }
    return event;
  }

  // Both ends become indexes into the states of this layer, so those must be complete and must not
  // be reordered afterwards.
  AnimatorTransition ReadTransition(const Json& value, const std::string& path, const AnimatorLayer& layer,
                                    const AnimatorControllerAsset& asset) {
    ExpectObject(value, path, {"from", "to", "conditions", "exitTime", "duration"});
    AnimatorTransition transition;
    transition.from = StateIndex(Required(value, path, "from"), Child(path, "from"), layer, true);
    transition.to = StateIndex(Required(value, path, "to"), Child(path, "to"), layer, false);
    if (const Json* conditions = Optional(value, "conditions")) {
      const std::string conditionsPath = Child(path, "conditions");
      ExpectArray(*conditions, conditionsPath);
      for (size_t i = 0; i < conditions->size(); ++i) {
        transition.conditions.push_back(ReadCondition((*conditions)[i], Element(conditionsPath, i), asset));
      }
    }
    if (const Json* exitTime = Optional(value, "exitTime")) {
      // A separate flag, since an exit time of 0 is legal and could not be told from an absent one
      // by the number.
      transition.hasExitTime = true;
      transition.exitTime =
          ReadNumber(*exitTime, Child(path, "exitTime"), 0.0f, std::numeric_limits<float>::max());
    }
    if (const Json* duration = Optional(value, "duration")) {
      transition.duration =
          ReadNumber(*duration, Child(path, "duration"), 0.0f, std::numeric_limits<float>::max());
    }
    // Checked last, once both optional parts are known. An empty "conditions" array counts as
    // none.
    if (transition.conditions.empty() && !transition.hasExitTime) {
      Fail(path, "a transition needs conditions or an exit time");
    }
    return transition;
  }

  // Resolves the parameter first, since its type decides which comparison keys are legal and how
  // the value is read.
  AnimatorCondition ReadCondition(const Json& value, const std::string& path,
                                  const AnimatorControllerAsset& asset) {
    ExpectObject(value, path, {"parameter", "equals", "greater", "less"});
    AnimatorCondition condition;
    condition.parameter = ParameterIndex(Required(value, path, "parameter"), Child(path, "parameter"), asset);
    const AnimatorParameter& parameter = asset.parameters[condition.parameter];

    const char* operatorKey = nullptr;
    for (const char* key : {"equals", "greater", "less"}) {
      if (!value.contains(key)) continue;
      if (operatorKey) Fail(path, "at most one of \"equals\", \"greater\" and \"less\"");
      operatorKey = key;
    }
    if (parameter.type == AnimatorParameterType::Trigger) {
      if (operatorKey) Fail(Child(path, operatorKey), "a trigger condition takes no comparison");
      condition.mode = AnimatorConditionMode::TriggerSet;
      return condition;
    }
    if (!operatorKey) Fail(path, "needs \"equals\", \"greater\" or \"less\"");
    const std::string operatorPath = Child(path, operatorKey);
    const std::string_view op = operatorKey;
    if (parameter.type == AnimatorParameterType::Bool && op != "equals") {
      Fail(operatorPath, "a bool parameter compares only with \"equals\"");
    }
    condition.mode = op == "equals"    ? AnimatorConditionMode::Equals
                     : op == "greater" ? AnimatorConditionMode::Greater
                                       : AnimatorConditionMode::Less;
    // The const subscript demands a key that exists, which the loop above has established. The
    // value is read by the parameter's type: for an int, "greater": 0 passes and "greater": "0" is
    // refused.
    condition.value = ReadValue(value[operatorKey], operatorPath, parameter.type);
    return condition;
  }

  // "Any" must be tested before the lookup, and a failed lookup must throw: ANY_STATE and
  // FindState's not-found result are both -1, so an unknown name passed on would read as "any
  // state".
  static int StateIndex(const Json& value, const std::string& path, const AnimatorLayer& layer,
                        bool allowAny) {
    const std::string name = ReadName(value, path);
    if (allowAny && name == ANY_STATE_NAME) return AnimatorTransition::ANY_STATE;
    const int index = layer.FindState(name);
    if (index < 0) Fail(path, "unknown state " + Quoted(name) + " in layer " + Quoted(layer.name));
    return index;
  }

  // Never returns the -1 of FindParameter, so callers index asset.parameters with the result
  // unchecked.
  static int ParameterIndex(const Json& value, const std::string& path,
                            const AnimatorControllerAsset& asset) {
    const std::string name = ReadName(value, path);
    const int index = asset.FindParameter(name);
    if (index < 0) Fail(path, "unknown parameter " + Quoted(name));
    return index;
  }
};

}  // namespace

// These words are also the spelling that documents use, because ReadParameterType compares against
// them; changing one makes existing files fail to load.
const char* AnimatorParameterTypeName(AnimatorParameterType type) {
  switch (type) {
    case AnimatorParameterType::Bool:
      return "bool";
    case AnimatorParameterType::Int:
      return "int";
    case AnimatorParameterType::Float:
      return "float";
    case AnimatorParameterType::Trigger:
      return "trigger";
  }
  return "?";
}

// A linear search from the front. The index is the state's identity in defaultState and in
// transitions, so it stays right only while the order of states does.
int AnimatorLayer::FindState(std::string_view stateName) const {
  for (size_t i = 0; i < states.size(); ++i) {
    if (states[i].name == stateName) return static_cast<int>(i);
  }
  return -1;
}

int AnimatorControllerAsset::FindParameter(std::string_view parameterName) const {
  for (size_t i = 0; i < parameters.size(); ++i) {
    if (parameters[i].name == parameterName) return static_cast<int>(i);
  }
  return -1;
}

int AnimatorControllerAsset::FindLayer(std::string_view layerName) const {
  for (size_t i = 0; i < layers.size(); ++i) {
    if (layers[i].name == layerName) return static_cast<int>(i);
  }
  return -1;
}

// Turns two kinds of failure into text: JSON syntax from the parser and bad content from the
// Reader. Other exceptions, such as running out of memory, pass through to the caller.
AnimatorControllerAsset::LoadResult AnimatorControllerAsset::Parse(std::string_view text,
                                                                   std::string_view source) {
  const std::string prefix = std::string(source) + ": ";
  Json document;
  try {
    document = Json::parse(text);
  } catch (const Json::exception& e) {
    return {nullptr, prefix + "not valid JSON: " + e.what()};
  }
  // Mutable only inside this function; the result holds it as a pointer to const. When reading
  // fails halfway, the partly filled asset is freed with this pointer.
  auto asset = std::make_shared<AnimatorControllerAsset>();
  asset->source = std::string(source);
  try {
    Reader().ReadDocument(document, *asset);
  } catch (const AssetError& e) {
    return {nullptr, prefix + e.what()};
  }
  return {std::move(asset), ""};
}

AnimatorControllerAsset::LoadResult AnimatorControllerAsset::LoadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return {nullptr, path + ": cannot open the file"};
  std::ostringstream text;
  text << file.rdbuf();
  // An empty file is not a read error: it gets past this test, and Parse refuses it as invalid
  // JSON.
  if (file.bad()) return {nullptr, path + ": cannot read the file"};
  return Parse(text.str(), path);
}

}  // namespace engine
