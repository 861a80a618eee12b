/*
 * Checks how controller assets are read from JSON and how bad ones are refused. One test reads a
 * document that uses each kind of item and checks the parsed fields, where names have become
 * indices. A parameterized suite then feeds in documents with one mistake each and compares the
 * start of the error, which gives the source name, the path of the bad item and the reason. The
 * last tests go through files: a missing one, the shipped Rooster asset with the names that the
 * character relies on, and loading by name through AnimatorSystem.
 */
#include "engine/animation/AnimatorControllerAsset.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "AnimationTestSupport.h"
#include "engine/animation/AnimatorSystem.h"

namespace {

using animtest::OneLayer;
using engine::AnimationEventArgument;
using engine::AnimatorConditionMode;
using engine::AnimatorControllerAsset;
using engine::AnimatorParameterType;
using engine::AnimatorTransition;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// The smallest valid state: a name and a length. The cases below reuse it wherever the mistake
// lies elsewhere, so that the state itself raises no error.
const std::string IDLE = R"({"name": "Idle", "length": 0.5})";

// The document leaves out optional keys in some items and gives them in others, so both the
// defaults and the read values are checked. The events are listed out of time order, and the
// default state is not the first one.
TEST(AnimatorControllerAsset, ReadsEveryPart) {
  const std::string text = R"({
    "parameters": [
      {"name": "Speed_f", "type": "float", "default": 0.5},
      {"name": "Ammo", "type": "int", "default": 3},
      {"name": "IsAttack", "type": "bool", "default": true},
      {"name": "Throw", "type": "trigger"}
    ],
    "layers": [{
      "name": "Base", "weight": 0.5, "defaultState": "Run",
      "states": [
        {"name": "Idle", "length": 1},
        {"name": "Run", "length": 0.6, "loop": true, "speed": 2, "speedParameter": "Speed_f", "events": [
          {"time": 0.4, "method": "Step", "string": "right"},
          {"time": 0.1, "method": "Step", "int": 7},
          {"time": 0.2, "method": "Dust", "float": 1.5}
        ]}
      ],
      "transitions": [
        {"from": "Any", "to": "Idle", "conditions": [{"parameter": "Throw"}, {"parameter": "Ammo", "less": 1}]},
        {"from": "Idle", "to": "Run", "exitTime": 0.9, "duration": 0.25,
         "conditions": [{"parameter": "IsAttack", "equals": false}, {"parameter": "Speed_f", "greater": 0.75}]}
      ]
    }]
  })";
  auto asset = animtest::ParseOrFail(text);
  // Stops the test here on a failed parse, since the lines below would read through a null
  // pointer.
  ASSERT_TRUE(asset);
  // The name passed to Parse is kept with the asset, the same name that starts its error messages.
  EXPECT_EQ(asset->source, "test.anim.json");

  // The size checks in this test are fatal because the lines after them index into the vector.
  ASSERT_EQ(asset->parameters.size(), 4u);
  EXPECT_EQ(asset->parameters[0].type, AnimatorParameterType::Float);
  // The default is held in the field that matches the parameter's type: floatValue here, intValue
  // for Ammo, boolValue for IsAttack.
  EXPECT_FLOAT_EQ(asset->parameters[0].defaultValue.floatValue, 0.5f);
  EXPECT_EQ(asset->parameters[1].defaultValue.intValue, 3);
  EXPECT_TRUE(asset->parameters[2].defaultValue.boolValue);
  EXPECT_EQ(asset->parameters[3].type, AnimatorParameterType::Trigger);
  // A trigger has no default in the document and starts unset.
  EXPECT_FALSE(asset->parameters[3].defaultValue.boolValue);

  ASSERT_EQ(asset->layers.size(), 1u);
  const auto& layer = asset->layers[0];
  EXPECT_FLOAT_EQ(layer.weight, 0.5f);
  // State names are resolved to positions in the layer: "Run" is the second state, hence 1.
  EXPECT_EQ(layer.defaultState, 1);
  const auto& run = layer.states[1];
  EXPECT_TRUE(run.loop);
  // Idle gives no "loop" key, so a clip plays once unless the document says otherwise.
  EXPECT_FALSE(layer.states[0].loop);
  EXPECT_FLOAT_EQ(run.speed, 2.0f);
  // This is an index into the parameters, not a name: Speed_f is the first one, hence 0.
  EXPECT_EQ(run.speedParameter, 0);
  // The document lists 0.4, 0.1 and 0.2, so the stored order is Step with 7, then Dust, then Step
  // with "right".
  ASSERT_EQ(run.events.size(), 3u);  // sorted by time
  EXPECT_FLOAT_EQ(run.events[0].time, 0.1f);
  // The argument kind follows from which of the keys "int", "float" or "string" the event has.
  EXPECT_EQ(run.events[0].argument, AnimationEventArgument::Int);
  EXPECT_EQ(run.events[0].intParameter, 7);
  EXPECT_EQ(run.events[1].argument, AnimationEventArgument::Float);
  EXPECT_FLOAT_EQ(run.events[1].floatParameter, 1.5f);
  EXPECT_EQ(run.events[2].argument, AnimationEventArgument::String);
  EXPECT_EQ(run.events[2].stringParameter, "right");

  ASSERT_EQ(layer.transitions.size(), 2u);
  const auto& any = layer.transitions[0];
  // "Any" is not a state of the layer, so it becomes a special value instead of an index.
  EXPECT_EQ(any.from, AnimatorTransition::ANY_STATE);
  // Giving no "exitTime" key leaves the flag off, and the transition then depends on its
  // conditions alone.
  EXPECT_FALSE(any.hasExitTime);
  // A trigger condition names just the parameter; the mode comes from the parameter's type.
  EXPECT_EQ(any.conditions[0].mode, AnimatorConditionMode::TriggerSet);
  EXPECT_EQ(any.conditions[1].mode, AnimatorConditionMode::Less);
  // The compared value is also stored by the parameter's type, and Ammo is an int.
  EXPECT_EQ(any.conditions[1].value.intValue, 1);
  const auto& timed = layer.transitions[1];
  // Indices again: Idle is state 0 and Run is state 1.
  EXPECT_EQ(timed.from, 0);
  EXPECT_EQ(timed.to, 1);
  // The flag is stored apart from the number, so an exit time of 0 can be told from none at all.
  EXPECT_TRUE(timed.hasExitTime);
  EXPECT_FLOAT_EQ(timed.exitTime, 0.9f);
  EXPECT_FLOAT_EQ(timed.duration, 0.25f);
  EXPECT_EQ(timed.conditions[1].mode, AnimatorConditionMode::Greater);
  EXPECT_FLOAT_EQ(timed.conditions[1].value.floatValue, 0.75f);
}

// One bad document and the error it must give. The name becomes part of the test's name, so it may
// hold only letters, digits and underscores and must differ from the other cases.
struct Malformed {
  const char* name;
  std::string text;
  std::string error;  // after "test.anim.json: "
};

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of Malformed.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const Malformed& c, std::ostream* os) {
  *os << c.name;
}

class MalformedAsset : public ::testing::TestWithParam<Malformed> {};

TEST_P(MalformedAsset, IsRefusedNamingTheBadItem) {
  auto loaded = AnimatorControllerAsset::Parse(GetParam().text, "test.anim.json");
  EXPECT_FALSE(loaded.asset);
  // Only the start is compared, so an expected text may stop early, as "at most one of" does, and
  // leave the rest of the wording free.
  EXPECT_THAT(loaded.error, StartsWith("test.anim.json: " + GetParam().error));
}

// Parameter fragments, one for each type that the condition cases need. They carry no brackets or
// trailing commas, so they can be joined with ", " into a list, as DuplicateParameter does.
const std::string TRIGGER = R"({"name": "Go", "type": "trigger"})";
const std::string FLAG = R"({"name": "Flag", "type": "bool"})";
const std::string LEVEL = R"({"name": "Level", "type": "float"})";
// Uses IDLE while it is being initialized, so it must stay below it in this same source file,
// where globals are set up in order of definition.
const std::string TWO_STATES = IDLE + R"(, {"name": "Run", "length": 1})";

// Wraps one condition in an otherwise valid document, so the error can come only from the
// condition or its parameter. With one layer, one transition and one condition, the path in the
// expected error begins with $.layers[0].transitions[0] and, in these cases, goes on to
// conditions[0].
std::string WithCondition(const std::string& parameters, const std::string& condition) {
  return OneLayer(parameters, "Idle", TWO_STATES,
                  R"({"from": "Idle", "to": "Run", "conditions": [)" + condition + "]}");
}

// Paths start at $ for the root and count array items from 0, so a duplicate is reported on the
// second item, index 1. Some values sit just past a limit: 4294967296 is 2 to the power 32 and no
// longer fits 32 bits, 1e39 is above the largest float of about 3.4e38, and an event at 0.6 lies
// beyond a clip of length 0.5. ErrorInSecondLayer has a valid first layer, so its path must say
// layers[1]. A new case needs its mistake to be the first one the parser meets.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedAsset,
    ::testing::Values(
        Malformed{"NotJson", "{\"layers\": [", "not valid JSON"},
        Malformed{"RootNotObject", "[]", "$: expected an object"},
        Malformed{"UnknownTopKey", R"({"layers": [], "name": "x"})", "$.name: unknown key"},
        Malformed{"NoLayers", R"({"parameters": []})", "$.layers: missing"},
        Malformed{"EmptyLayers", R"({"layers": []})", "$.layers: needs at least one layer"},
        Malformed{"UnknownParameterType", OneLayer(R"({"name": "X", "type": "double"})", "Idle", IDLE),
                  "$.parameters[0].type: unknown type \"double\""},
        Malformed{"IntDefaultNotInteger",
                  OneLayer(R"({"name": "X", "type": "int", "default": 1.5})", "Idle", IDLE),
                  "$.parameters[0].default: expected an integer"},
        Malformed{"IntDefaultTooLarge",
                  OneLayer(R"({"name": "X", "type": "int", "default": 4294967296})", "Idle", IDLE),
                  "$.parameters[0].default: out of the 32-bit integer range"},
        Malformed{"TriggerDefault",
                  OneLayer(R"({"name": "X", "type": "trigger", "default": true})", "Idle", IDLE),
                  "$.parameters[0].default: a trigger starts unset"},
        Malformed{"DuplicateParameter", OneLayer(FLAG + ", " + FLAG, "Idle", IDLE),
                  "$.parameters[1].name: duplicate parameter \"Flag\""},
        Malformed{"LayerNameWithDot",
                  R"({"layers": [{"name": "Top.Body", "defaultState": "Idle", "states": [)" + IDLE + "]}]}",
                  "$.layers[0].name: a layer name has no '.'"},
        Malformed{"NoStates", OneLayer("", "Idle", ""), "$.layers[0].states: needs at least one state"},
        Malformed{"LengthNotNumber", OneLayer("", "Idle", R"({"name": "Idle", "length": "1"})"),
                  "$.layers[0].states[0].length: expected a number"},
        Malformed{"LengthZero", OneLayer("", "Idle", R"({"name": "Idle", "length": 0})"),
                  "$.layers[0].states[0].length: must be at least 0.001"},
        Malformed{"LoopNotBool", OneLayer("", "Idle", R"({"name": "Idle", "length": 1, "loop": 1})"),
                  "$.layers[0].states[0].loop: expected true or false"},
        Malformed{"NegativeSpeed", OneLayer("", "Idle", R"({"name": "Idle", "length": 1, "speed": -1})"),
                  "$.layers[0].states[0].speed: must be in [0, 100]"},
        Malformed{"DuplicateState", OneLayer("", "Idle", IDLE + ", " + IDLE),
                  "$.layers[0].states[1].name: duplicate state \"Idle\""},
        Malformed{"StateNamedAny", OneLayer("", "Any", R"({"name": "Any", "length": 1})"),
                  "$.layers[0].states[0].name: \"Any\" is kept for transitions"},
        Malformed{"SpeedParameterNotFloat",
                  OneLayer(FLAG, "Idle", R"({"name": "Idle", "length": 1, "speedParameter": "Flag"})"),
                  "$.layers[0].states[0].speedParameter: the speed parameter must be a float"},
        Malformed{
            "UnknownEventKey",
            OneLayer("", "Idle",
                     R"({"name": "Idle", "length": 1, "events": [{"time": 0, "method": "A", "when": 1}]})"),
            "$.layers[0].states[0].events[0].when: unknown key"},
        Malformed{"EventAfterClipEnd",
                  OneLayer("", "Idle",
                           R"({"name": "Idle", "length": 0.5, "events": [{"time": 0.6, "method": "A"}]})"),
                  "$.layers[0].states[0].events[0].time: must be in [0, 0.5]"},
        Malformed{
            "EventTwoArguments",
            OneLayer(
                "", "Idle",
                R"({"name": "Idle", "length": 1, "events": [{"time": 0, "method": "A", "int": 1, "string": "b"}]})"),
            "$.layers[0].states[0].events[0]: at most one of"},
        Malformed{"EventWithoutMethod",
                  OneLayer("", "Idle", R"({"name": "Idle", "length": 1, "events": [{"time": 0}]})"),
                  "$.layers[0].states[0].events[0].method: missing"},
        Malformed{"UnknownDefaultState", OneLayer("", "Run", IDLE),
                  "$.layers[0].defaultState: unknown state \"Run\" in layer \"Base\""},
        Malformed{"TransitionToUnknownState",
                  OneLayer("", "Idle", IDLE, R"({"from": "Idle", "to": "Jump", "exitTime": 1})"),
                  "$.layers[0].transitions[0].to: unknown state \"Jump\" in layer \"Base\""},
        Malformed{"TransitionToAny",
                  OneLayer("", "Idle", IDLE, R"({"from": "Idle", "to": "Any", "exitTime": 1})"),
                  "$.layers[0].transitions[0].to: unknown state \"Any\""},
        Malformed{"TransitionWithoutConditionsOrExitTime",
                  OneLayer("", "Idle", TWO_STATES, R"({"from": "Idle", "to": "Run", "duration": 0.1})"),
                  "$.layers[0].transitions[0]: a transition needs conditions or an exit time"},
        Malformed{"NegativeDuration",
                  OneLayer("", "Idle", TWO_STATES,
                           R"({"from": "Idle", "to": "Run", "exitTime": 1, "duration": -0.1})"),
                  "$.layers[0].transitions[0].duration: must be at least 0"},
        Malformed{"ConditionOnUnknownParameter",
                  WithCondition(FLAG, R"({"parameter": "Fast", "equals": true})"),
                  "$.layers[0].transitions[0].conditions[0].parameter: unknown parameter \"Fast\""},
        Malformed{"BoolComparedByGreater", WithCondition(FLAG, R"({"parameter": "Flag", "greater": 0})"),
                  "$.layers[0].transitions[0].conditions[0].greater: a bool parameter compares only with"},
        Malformed{"BoolComparedWithNumber", WithCondition(FLAG, R"({"parameter": "Flag", "equals": 1})"),
                  "$.layers[0].transitions[0].conditions[0].equals: expected true or false"},
        Malformed{"TriggerCompared", WithCondition(TRIGGER, R"({"parameter": "Go", "equals": true})"),
                  "$.layers[0].transitions[0].conditions[0].equals: a trigger condition takes no comparison"},
        Malformed{"FloatComparedWithString", WithCondition(LEVEL, R"({"parameter": "Level", "less": "low"})"),
                  "$.layers[0].transitions[0].conditions[0].less: expected a number"},
        Malformed{"FloatBeyondFloatRange", WithCondition(LEVEL, R"({"parameter": "Level", "less": 1e39})"),
                  "$.layers[0].transitions[0].conditions[0].less: must be a number in the float range"},
        Malformed{"TwoComparisons",
                  WithCondition(LEVEL, R"({"parameter": "Level", "less": 1, "greater": 0})"),
                  "$.layers[0].transitions[0].conditions[0]: at most one of"},
        Malformed{"NoComparison", WithCondition(LEVEL, R"({"parameter": "Level"})"),
                  "$.layers[0].transitions[0].conditions[0]: needs \"equals\", \"greater\" or \"less\""},
        Malformed{
            "ErrorInSecondLayer",
            R"({"layers": [{"name": "Base", "defaultState": "Idle", "states": [)" + IDLE +
                R"(]}, {"name": "Top", "defaultState": "Idle", "states": [{"name": "Idle", "length": 1, "speed": "fast"}]}]})",
            "$.layers[1].states[0].speed: expected a number"}),
    [](const ::testing::TestParamInfo<Malformed>& info) { return std::string(info.param.name); });

// LoadFile uses the path itself as the source name, so the message tells which file was asked for.
TEST(AnimatorControllerAsset, MissingFileIsRefusedWithItsPath) {
  auto loaded = AnimatorControllerAsset::LoadFile("/nonexistent/Nobody.anim.json");
  EXPECT_FALSE(loaded.asset);
  EXPECT_EQ(loaded.error, "/nonexistent/Nobody.anim.json: cannot open the file");
}

// The character's asset: every parameter and state the character code names, and the events its
// handlers expect.
TEST(AnimatorControllerAsset, ShippedRoosterAssetLoadsWithTheCharacterNames) {
  // ROOSTER_CONTENT_DIR has to be defined as a string when this is compiled; the same folder is
  // given to the world as "content.dir" further down.
  const std::string path = std::string(ROOSTER_CONTENT_DIR) + "/animation/Rooster.anim.json";
  auto loaded = AnimatorControllerAsset::LoadFile(path);
  ASSERT_TRUE(loaded.asset) << loaded.error;
  // A reference into the loaded asset, valid while loaded is in scope.
  const AnimatorControllerAsset& asset = *loaded.asset;

  // The type matters as well as the name: WeaponIndex must be a float here, not an int.
  const std::pair<const char*, AnimatorParameterType> parameters[] = {
      {"Speed_f", AnimatorParameterType::Float},
      {"IsAttack", AnimatorParameterType::Bool},
      {"Death_b", AnimatorParameterType::Bool},
      {"WeaponIndex", AnimatorParameterType::Float}};
  for (const auto& [name, type] : parameters) {
    const int index = asset.FindParameter(name);
    // A negative index means the name was not found. The check is fatal, because the index is used
    // on the next line.
    ASSERT_GE(index, 0) << name;
    EXPECT_EQ(asset.parameters[index].type, type) << name;
  }

  // Pairs of layer and state. A state is looked up inside its own layer, so Idle in another layer
  // would not satisfy the TopMovement entry.
  const std::pair<const char*, const char*> states[] = {
      {"TopMovement", "Attack"},       {"TopMovement", "Idle"}, {"TopMovement", "Reload"},
      {"TopMovement", "GrenadeThrow"}, {"Death", "Death"},      {"Death", "Alive"}};
  for (const auto& [layer, state] : states) {
    const int layerIndex = asset.FindLayer(layer);
    ASSERT_GE(layerIndex, 0) << layer;
    EXPECT_GE(asset.layers[layerIndex].FindState(state), 0) << layer << "." << state;
  }

  // Gathers the event methods of all layers into one list, so the check below finds a method
  // wherever it is, without saying which state fires it.
  std::vector<std::string> methods;
  for (const auto& layer : asset.layers) {
    for (const auto& state : layer.states) {
      for (const auto& event : state.events) methods.push_back(event.method);
    }
  }
  // Handlers are matched by exact text, so these spellings must be the same in the asset and in
  // the code that exposes them.
  for (const char* method : {"ShootEvent", "ShootCycleEnded", "PlayReloadSound", "OnReloadFinished",
                             "TwrowGrenadeEvent", "TwrowGrenadeEventEnd"}) {
    EXPECT_THAT(methods, ::testing::Contains(std::string(method)));
  }
}

TEST(AnimatorSystem, LoadsControllersByNameFromTheContentFolderOnce) {
  engine::WorldConfig config;
  config.settings["content.dir"] = ROOSTER_CONTENT_DIR;
  // The empty text skips parsing, and the controller is then set by its name.
  animtest::AnimatedObject rooster("", config);
  auto& system = rooster.world.Get<engine::AnimatorSystem>();

  EXPECT_TRUE(rooster.animator.SetController("Rooster"));
  // Compares addresses, not contents: asking again by the same name must give the very same asset
  // instead of a second parsed copy.
  EXPECT_EQ(rooster.animator.controller(), system.LoadController("Rooster").get());

  // A failed load returns false and logs the error with the full path made from the content folder
  // and the name.
  EXPECT_FALSE(rooster.animator.SetController("Nobody"));
  EXPECT_TRUE(
      rooster.Logged(std::string(ROOSTER_CONTENT_DIR) + "/animation/Nobody.anim.json: cannot open the file"));
  EXPECT_EQ(rooster.animator.controller(), system.LoadController("Rooster").get());  // kept
}

}  // namespace
