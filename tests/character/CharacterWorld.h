#pragma once

#include <gtest/gtest.h>

#include <string_view>

#include "character/CharacterMotor.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "support/ContentWorld.h"

namespace charactertest {

using character::CharacterMotor;
using engine::Vec2;
using engine::Vec3;

constexpr float DT = support::ContentWorld::FRAME_TIME;

// The game's world with a floor whose top is at y = 0: a character spawned here is its own player.
class CharacterWorld : public support::ContentWorld {
 public:
  // A rooster standing at `feet`, past its start routine, looking along +z at a point ahead.
  CharacterMotor& Spawn(const Vec3& feet, std::string_view templateName = "Rooster") {
    CharacterMotor& motor = SpawnRooster(feet, templateName);
    motor.TargetAndLookPoint = feet + Vec3(0, 0, 10);
    Frames(3);
    return motor;
  }
};

inline float Yaw(const CharacterMotor& motor) {
  return motor.transform().eulerAngles().y;
}

}  // namespace charactertest
