#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "core/GameMode.h"
#include "data/MapID.h"
#include "service/LoopbackLink.h"

namespace app {

// What `rooster-sim` is asked to do.
struct SimOptions {
  static constexpr int MAX_PLAYERS = 32;
  static constexpr double MAX_SECONDS = 86400;

  bool help = false;
  core::GameMode mode = core::GameMode::PvP;
  // The room's map; without one, the map quick play chooses for the mode.
  std::optional<data::MapID> map;
  // Bot clients, each in its own world.
  int players = 8;
  // Seconds of play on the room's match clock (which starts once the first client has its match
  // scene) before the clients leave.
  double seconds = 240;
  // Seconds of one match period (the world setting "match.levelDuration").
  double period = 220;
  uint64_t seed = 1;
  // Each way of every client's connection to the relay.
  service::LinkConditions link{};
  std::string report;
  // The maps start without their vehicles (the world setting "vehicles.place").
  bool noVehicles = false;
  std::string contentDir;
};

// The modes whose simulated clients share one room that the first creates, as the game creation
// screen does, for all of them (a battle royale starts once its room is full, and quick play's rooms
// are not the players' size); in the others they go through quick play.
bool SharesCreatedRoom(core::GameMode mode);

std::string SimUsage();

std::optional<SimOptions> ParseSimOptions(std::span<const std::string> args, std::string& error);

}  // namespace app
