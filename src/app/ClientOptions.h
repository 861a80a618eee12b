#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "core/GameMode.h"
#include "data/MapID.h"
#include "service/LoopbackLink.h"

namespace app {

// What `rooster` is asked to do.
struct ClientOptions {
  static constexpr double MAX_SECONDS = 86400;

  bool help = false;
  // No window: the client runs in the terminal at real-time speed.
  bool headless = false;
  // A bot plays the character; without it the character stands where it appeared.
  bool bot = false;
  // "HOST:PORT" of the rooster-relay.
  std::string server;
  core::GameMode mode = core::GameMode::PvP;
  data::MapID map = data::MapID::Dust2;
  std::string name = "Bot";
  // Seconds from the start until the client leaves the match.
  double seconds = 60;
  // Where the JSON report goes when the client leaves; none without it.
  std::string report;
  // Content folder; the repository's content/ unless given.
  std::string contentDir;
  // Seeds the world's random generator; a hash of the name unless given.
  std::optional<uint64_t> seed;
  service::LinkConditions link;
};

std::string ClientUsage();

// Reads rooster's arguments (without the program's name). A bad argument gives nothing, with the
// reason in `error`.
std::optional<ClientOptions> ParseClientOptions(std::span<const std::string> args, std::string& error);

}  // namespace app
