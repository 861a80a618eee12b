#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "service/RelaySettings.h"

namespace service {

// What rooster-relay is asked to do.
struct RelayOptions {
  // The program lets each peer's messages wait this long for company once it is busy (the library's
  // default sends at once): under load about 4 states a datagram.
  static constexpr double DEFAULT_FLUSH_DELAY = 0.008;

  uint16_t port = 5055;
  RelaySettings settings{.flushDelay = DEFAULT_FLUSH_DELAY};
  // Seconds between two stats lines.
  double statsInterval = 10;
  bool help = false;
};

// The --help text.
std::string RelayUsage();

// Reads rooster-relay's arguments (without the program's name), each option as "--name value" or
// "--name=value". A bad argument gives nothing, with the reason in `error`.
std::optional<RelayOptions> ParseRelayOptions(std::span<const std::string> args, std::string& error);

}  // namespace service
