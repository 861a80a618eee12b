#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "app/GameComponents.h"
#include "character/CharacterMotor.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/audio/Audio.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/templates/ComponentRegistry.h"
#include "engine/templates/Templates.h"
#include "service/client/NetworkClient.h"

namespace charactertest {

using character::CharacterMotor;
using engine::Vec2;
using engine::Vec3;

constexpr float DT = 1.0f / 60;

// One client world outside any room, with the game's content and a floor whose top is at y = 0: a
// character spawned here is its own player.
class CharacterWorld {
 public:
  CharacterWorld() : world_(Config()), scope_(world_) {
    world_.Get<service::NetworkClient>();
    app::RegisterGameComponents(world_.Get<engine::ComponentRegistry>());
    AddBox("Floor", Vec3(0, -0.5f, 0), Vec3(200, 1, 200));
  }

  engine::World& world() { return world_; }

  engine::GameObject& AddBox(const std::string& name, const Vec3& center, const Vec3& size) {
    engine::GameObject& box = world_.CreateObject(name);
    box.transform().SetPosition(center);
    box.AddComponent<engine::BoxCollider>().SetSize(size);
    return box;
  }

  // A rooster standing at `feet`, past its start routine, looking along +z at a point ahead.
  CharacterMotor& Spawn(const Vec3& feet, std::string_view templateName = "Rooster") {
    engine::GameObject* object =
        engine::Templates::Spawn(world_, templateName, feet, engine::Quat::Identity());
    EXPECT_NE(object, nullptr);
    CharacterMotor& motor = *object->GetComponent<CharacterMotor>();
    motor.TargetAndLookPoint = feet + Vec3(0, 0, 10);
    Frames(3);
    return motor;
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) world_.Step(DT);
  }
  void Run(float seconds) { Frames(static_cast<int>(std::lround(seconds / DT))); }

  // How many times the clip was started in this world.
  int Played(std::string_view clip) {
    auto& backend = static_cast<engine::SilentAudioBackend&>(world_.Get<engine::Audio>().backend());
    return static_cast<int>(
        std::count_if(backend.records().begin(), backend.records().end(), [&](const auto& r) {
          return r.action == engine::SilentAudioBackend::Action::Play && r.clip == clip;
        }));
  }

 private:
  static engine::WorldConfig Config() {
    engine::WorldConfig config;
    config.settings["content.dir"] = ROOSTER_CONTENT_DIR;
    return config;
  }

  engine::World world_;
  engine::World::Scope scope_;
};

inline float Yaw(const CharacterMotor& motor) {
  return motor.transform().eulerAngles().y;
}

}  // namespace charactertest
