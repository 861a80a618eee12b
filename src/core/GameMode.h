/*
 * Names the kinds of match, each with an explicit one-byte number.
 */
#pragma once

#include <cstdint>

namespace core {

enum class GameMode : uint8_t {
  PvP = 0,
  TeamFight = 1,
  Sandbox = 2,
  ZombieSurvival = 3,
  CaptureFlag = 4,
  BattleRoyalePvP = 5,
  BattleRoyaleTeams = 6,
};

}  // namespace core
