#pragma once

#include <cstdint>
#include <string>

namespace service {

// Counters since the relay started; peers and rooms are current counts.
struct RelayStats {
  uint64_t peers = 0;
  uint64_t rooms = 0;
  uint64_t datagramsIn = 0;
  uint64_t messagesIn = 0;
  uint64_t bytesIn = 0;
  uint64_t datagramsOut = 0;
  uint64_t messagesOut = 0;
  uint64_t bytesOut = 0;
  uint64_t malformed = 0;
  uint64_t refused = 0;
  uint64_t staleSamples = 0;
  uint64_t disconnected = 0;
};

// One log line with the current counts and the rates between two readings `seconds` apart:
// "peers 3 rooms 1 in 120 msg/s 4100 B/s out 300 msg/s 9500 B/s malformed 0 refused 2 disconnected 0".
std::string StatsLine(const RelayStats& now, const RelayStats& before, double seconds);

}  // namespace service
