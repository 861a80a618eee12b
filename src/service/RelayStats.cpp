/*
 * Formats two pieces of log text from counters the caller has read; neither function keeps state,
 * so the caller holds on to the earlier reading.
 */
#include "service/RelayStats.h"

#include <cmath>

namespace service {

std::string StatsLine(const RelayStats& now, const RelayStats& before, double seconds) {
  // `a` must be the later reading, since the counters are unsigned and a negative difference would
  // wrap. 1200 more messages in 10 seconds give 120; with no time passed the rate is 0 rather than
  // a division by zero.
  auto rate = [&](uint64_t a, uint64_t b) {
    return std::to_string(seconds > 0 ? std::llround(static_cast<double>(a - b) / seconds) : 0);
  };
  return "peers " + std::to_string(now.peers) + " rooms " + std::to_string(now.rooms) + " in " +
         rate(now.messagesIn, before.messagesIn) + " msg/s " + rate(now.bytesIn, before.bytesIn) +
         " B/s out " + rate(now.messagesOut, before.messagesOut) + " msg/s " +
         rate(now.bytesOut, before.bytesOut) + " B/s malformed " + std::to_string(now.malformed) +
         " refused " + std::to_string(now.refused) + " disconnected " + std::to_string(now.disconnected);
}

// Unlike the traffic rates in StatsLine, these are totals.
std::string ConnectionsLine(const WireCounters& wire, size_t pending) {
  return "pending " + std::to_string(pending) + " connects refused cookie " +
         std::to_string(wire.connectsWithoutCookie) + " share " + std::to_string(wire.connectsOverShare) +
         " rate " + std::to_string(wire.connectsOverRate) + " half-open reset " +
         std::to_string(wire.halfOpenReset) + " stalled " + std::to_string(wire.peersStalled);
}

}  // namespace service
