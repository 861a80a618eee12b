/*
 * Builds the worlds that content tests play in, either a single offline world or the worlds of a
 * simulated room. A world is first prepared with its services and components, then given a floor,
 * and only then are characters spawned into it. ContentWorld does the first two steps in its
 * constructor and advances by whole frames; the free functions serve rooms, where an object has
 * one copy per client and has to travel before the others can find it.
 */
#include "support/ContentWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "app/GameComponents.h"
#include "character/CharacterMotor.h"
#include "data/DataModel.h"
#include "data/StorageController.h"
#include "engine/animation/AnimatorSystem.h"
#include "engine/audio/Audio.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/templates/ComponentRegistry.h"
#include "engine/templates/Templates.h"
#include "service/client/NetViewComponent.h"
#include "service/client/NetworkClient.h"
#include "support/Simulation.h"
#include "weapons/WeaponsPoolManager.h"

namespace support {

engine::WorldConfig ContentConfig(std::map<std::string, std::string> settings, std::string name) {
  engine::WorldConfig config;
  config.name = std::move(name);
  config.settings = std::move(settings);
  // try_emplace leaves a "content.dir" given by the caller alone and fills in the default only
  // when there is none.
  config.settings.try_emplace("content.dir", ROOSTER_CONTENT_DIR);
  return config;
}

void PrepareGameWorld(engine::World& world) {
  world.logger().SetSink(nullptr);
  world.Get<service::NetworkClient>();
  app::RegisterGameComponents(world.Get<engine::ComponentRegistry>());
  world.Get<engine::AnimatorSystem>();
}

engine::GameObject& AddBox(engine::World& world, const std::string& name, const engine::Vec3& center,
                           const engine::Vec3& size) {
  engine::GameObject& box = world.CreateObject(name);
  box.transform().SetPosition(center);
  box.AddComponent<engine::BoxCollider>().SetSize(size);
  // Syncing here lets a test query or hit the box before the world has made its first step.
  world.Get<engine::Physics>().SyncTransforms();
  return box;
}

engine::GameObject& AddGround(engine::World& world) {
  // The centre at -0.5 and a height of 1 put the top at 0; a width of 200 reaches 100 to each
  // side.
  return AddBox(world, "Floor", engine::Vec3(0, -0.5f, 0), engine::Vec3(200, 1, 200));
}

void AddMatchServices(engine::World& world) {
  // The batch lives until the function returns, so it spans the creation of all three objects.
  engine::World::SpawnBatch batch(world);
  world.CreateObject("StorageController").AddComponent<data::StorageController>();
  world.CreateObject("DataModel").AddComponent<data::DataModel>();
  world.CreateObject("WeaponsPoolManager").AddComponent<weapons::WeaponsPoolManager>();
}

bool Logged(engine::World& world, std::string_view part) {
  const auto& lines = world.logger().Lines();
  return std::any_of(lines.begin(), lines.end(),
                     [&](const engine::LogLine& line) { return line.text.find(part) != std::string::npos; });
}

character::CharacterMotor* RoosterCopy(sim::Simulation& room, size_t i, int viewId) {
  service::NetViewComponent* view = room.Client(i).FindView(viewId);
  return view ? view->GetComponent<character::CharacterMotor>() : nullptr;
}

int SpawnRoosterEverywhere(sim::Simulation& room, const engine::Vec3& feet, core::TeamID team) {
  engine::GameObject* spawned = room.Client(0).Instantiate("Rooster", feet, engine::Quat::Identity(), 0,
                                                           {static_cast<uint8_t>(team), 0, 0, 0, 0});
  EXPECT_NE(spawned, nullptr);
  const int viewId = spawned->GetComponent<service::NetViewComponent>()->viewId;
  EXPECT_TRUE(room.RunUntil([&] {
    for (size_t i = 0; i < room.Size(); ++i) {
      if (!RoosterCopy(room, i, viewId)) return false;
    }
    return true;
  }));
  return viewId;
}

ContentWorld::ContentWorld(double frameTime)
    : world_(ContentConfig()), scope_(world_), frameTime_(frameTime) {
  PrepareGameWorld(world_);
  AddGround(world_);
}

character::CharacterMotor& ContentWorld::SpawnRooster(const engine::Vec3& feet,
                                                      std::string_view templateName) {
  engine::GameObject* object = engine::Templates::Spawn(world_, templateName, feet, engine::Quat::Identity());
  EXPECT_NE(object, nullptr);
  return *object->GetComponent<character::CharacterMotor>();
}

void ContentWorld::Frames(int count) {
  for (int i = 0; i < count; ++i) world_.Step(frameTime_);
}

void ContentWorld::Run(double seconds) {
  // Rounding matters because the default frame time is a float slightly above 1/60: 0.5 s comes to
  // about 29.999998 frames, which truncation would turn into 29 instead of 30.
  Frames(static_cast<int>(std::lround(seconds / frameTime_)));
}

int ContentWorld::Played(std::string_view clip) {
  // The cast holds only while the world's audio runs on the silent backend, whose records are the
  // source of the count.
  auto& backend = static_cast<engine::SilentAudioBackend&>(world_.Get<engine::Audio>().backend());
  return static_cast<int>(std::count_if(
      backend.records().begin(), backend.records().end(),
      [&](const auto& r) { return r.action == engine::SilentAudioBackend::Action::Play && r.clip == clip; }));
}

}  // namespace support
