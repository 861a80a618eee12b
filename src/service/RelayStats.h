#pragma once

#include <cstddef>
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

// UDP traffic of a relay host since it started, ENet's headers and acknowledgements included, and what
// became of its connection requests.
struct WireCounters {
  uint64_t bytesSent = 0;
  uint64_t datagramsSent = 0;
  uint64_t bytesReceived = 0;
  uint64_t datagramsReceived = 0;
  // Peers cut off for leaving more than the relay's limit unacknowledged.
  uint64_t peersStalled = 0;
  // Connection requests dropped: without a good cookie (each answered with one), from an address that
  // had its share of peers, or from one that had asked too often this second.
  uint64_t connectsWithoutCookie = 0;
  uint64_t connectsOverShare = 0;
  uint64_t connectsOverRate = 0;
  // Peers reset for not completing their connection in time.
  uint64_t halfOpenReset = 0;
};

// The connections part of the stats line, with `pending` peers still connecting:
// "pending 2 connects refused cookie 40 share 3 rate 12 half-open reset 1 stalled 0".
std::string ConnectionsLine(const WireCounters& wire, size_t pending);

}  // namespace service
