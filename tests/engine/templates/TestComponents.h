/*
 * Gives the template tests a set of components to fill from content and a world that knows them.
 * RegisterTestComponents ties each content key to a member pointer, which is how a value read by
 * name finds its field. MakeTestWorld joins the parts: it points the settings at the test data,
 * builds the world and then registers, so a test can load content at once.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/World.h"
#include "engine/templates/ComponentRegistry.h"

namespace templatestest {

using namespace engine;

// Big is 5 while its place in the registered list is 1, so a number that was taken for a position
// would not pass as the value.
enum class Kind { Small = 0, Big = 5 };

struct Mover : Component {
  float speed = 0;
};

// Holds a field of every kind content can set.
struct Sample : Component {
  bool flag = false;
  int count = 0;
  float speed = 0;
  double precise = 0;
  std::string label;
  Vec2 offset;
  Vec3 target;
  Quat facing;
  Color tint;
  Color hexTint;
  Kind kind = Kind::Small;
  Kind kindByNumber = Kind::Small;
  std::vector<int> numbers;
  std::vector<std::string> words;
  std::vector<Vec3> points;
  std::vector<Kind> kinds;
  GameObject* head = nullptr;
  Transform* body = nullptr;
  Mover* mover = nullptr;
  Ref<Mover> moverRef;
  std::vector<Transform*> spawnPoints;
  GameObject* self = nullptr;
  GameObject* nothing = nullptr;
  std::string bullet;
};

// Reads what its reference points at when it wakes.
struct Watcher : Component {
  Mover* target = nullptr;
  // -1 means Awake has not run, and -2 that it ran while target was still null. A target linked
  // before its own fields were filled would show 0, the default speed of Mover.
  float speedSeenInAwake = -1;
  void Awake() override { speedSeenInAwake = target ? target->speed : -2; }
};

inline void RegisterTestComponents(ComponentRegistry& registry) {
  registry.RegisterEnum<Kind>("Kind", {{"Small", Kind::Small}, {"Big", Kind::Big}});
  registry.Register<Mover>("Mover").Field("speed", &Mover::speed);
  registry.Register<Watcher>("Watcher").Field("target", &Watcher::target);
  // bullet and label are both std::string, so the member type cannot tell them apart; registering
  // bullet through TemplateField does.
  registry.Register<Sample>("Sample")
      .Field("flag", &Sample::flag)
      .Field("count", &Sample::count)
      .Field("speed", &Sample::speed)
      .Field("precise", &Sample::precise)
      .Field("label", &Sample::label)
      .Field("offset", &Sample::offset)
      .Field("target", &Sample::target)
      .Field("facing", &Sample::facing)
      .Field("tint", &Sample::tint)
      .Field("hexTint", &Sample::hexTint)
      .Field("kind", &Sample::kind)
      .Field("kindByNumber", &Sample::kindByNumber)
      .Field("numbers", &Sample::numbers)
      .Field("words", &Sample::words)
      .Field("points", &Sample::points)
      .Field("kinds", &Sample::kinds)
      .Field("head", &Sample::head)
      .Field("body", &Sample::body)
      .Field("mover", &Sample::mover)
      .Field("moverRef", &Sample::moverRef)
      .Field("spawnPoints", &Sample::spawnPoints)
      .Field("self", &Sample::self)
      .Field("nothing", &Sample::nothing)
      .TemplateField("bullet", &Sample::bullet);
}

inline std::string TestContentDir() {
  return std::string(ROOSTER_TESTS_DIR) + "/engine/templates/data";
}

// A world reading the test content, with the test components registered and a quiet log.
inline std::unique_ptr<World> MakeTestWorld() {
  WorldConfig config;
  config.settings["content.dir"] = TestContentDir();
  auto world = std::make_unique<World>(config);
  // The log goes quiet before the registration, so nothing logged from here on is printed.
  world->logger().SetSink(nullptr);
  RegisterTestComponents(world->Get<ComponentRegistry>());
  return world;
}

}  // namespace templatestest
