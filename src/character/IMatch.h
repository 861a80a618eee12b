#pragma once

#include <vector>

#include "core/CameraMode.h"
#include "core/TeamID.h"
#include "engine/Object.h"
#include "engine/World.h"

namespace engine {
class Transform;
}

namespace character {

class CharacterMotor;

// The match a character plays in, as the character sees it: the match controller implements it and
// registers as the world's IMatch while its scene lasts. Outside a match scene there is none, and a
// character then announces itself to nobody and respawns where it stands.
class IMatch {
 public:
  // The world's match, or null.
  static IMatch* Of(engine::World& world) { return world.Singleton<IMatch>(); }

  virtual ~IMatch() = default;

  // Every character announces itself once it has started, on every client.
  virtual void OnPlayerConnected(CharacterMotor& character) = 0;
  // A character is being destroyed.
  virtual void OnOtherPlayerDisconnected(CharacterMotor& character) = 0;
  // A character died, on every client.
  virtual void OnPlayerKilled(CharacterMotor& character) = 0;
  // Points just added to a character of `team`.
  virtual void AddTeamScore(int score, core::TeamID team) = 0;

  // The characters that announced themselves, in announcement order; one that has gone reads null.
  virtual const std::vector<engine::Ref<CharacterMotor>>& Characters() const = 0;
  // The local character exists and `team` is its team.
  virtual bool IsTeamMate(core::TeamID team) const = 0;
  // The view mode in force.
  virtual core::CameraMode CurrentCameraMode() const = 0;
  // Uniform scale every character applies to itself on creation.
  virtual float GlobalScale() const = 0;

  // Where a paused character is parked, out of sight; null when the map has no such point.
  virtual engine::Transform* HiddenPoint() const = 0;
  // Where a character of `team` comes back into the match after a pause; null when the map has none.
  virtual engine::Transform* TeamRespawnPoint(core::TeamID team) const = 0;
  // Where a character of `team` respawns after its death in the current mode; null when none.
  virtual engine::Transform* RespawnPoint(core::TeamID team) const = 0;
};

}  // namespace character
