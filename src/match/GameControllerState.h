#pragma once

#include <string>

#include "core/Event.h"
#include "engine/WorldSystem.h"
#include "match/GameConfigData.h"

namespace engine {
class World;
}

namespace character {
class CharacterMotor;
}

namespace match {

// What the match controller keeps for the whole run of a world, whichever controllers come and go:
// the configuration, the global scale and the events.
class GameControllerState : public engine::WorldService {
 public:
  // Reads the period length from the world setting "match.levelDuration".
  explicit GameControllerState(engine::World& world);

  GameConfigData gameConfigData;
  float globalScaleKoeff = 1;
  bool isMobile = false;

  core::Event<character::CharacterMotor&> PlayerJoined;
  core::Event<character::CharacterMotor&> PlayerDisconnected;
  core::Event<character::CharacterMotor&> OurPlayerCreated;
  core::Event<character::CharacterMotor&> PlayerKilled;
  core::Event<> OurPlayerKilled;
  core::Event<> PlayerMakeKill;
  core::Event<> PlayerMakeKillAssist;
  core::Event<> ContinueMatch;
  core::Event<> MatchFinidhed;
  core::Event<const std::string&> BattleRoyaleFinished;
};

}  // namespace match
