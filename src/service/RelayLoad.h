#pragma once

#include <cstdint>
#include <string>

namespace service {

// A load on a relay (or, raw, on a server that forwards bare packets within a room): rooms of players,
// each streaming a state of `stateBytes` at `rate` a second to the others of its room, over ENet from
// this process.
struct RelayLoadSettings {
  std::string host = "127.0.0.1";
  uint16_t port = 5055;
  int rooms = 16;
  int players = 16;
  size_t stateBytes = 14;
  double rate = 20;
  // Measured seconds; the load streams `settle` seconds before them and waits `drain` seconds after.
  double seconds = 5;
  double settle = 1;
  double drain = 0.25;
  // Client threads (each owns whole rooms); 0: as many as the machine has cores, less one for the relay.
  int threads = 0;
  bool raw = false;
  // Seconds every player has to get into its room and see the others.
  double setupTimeout = 60;
};

// What the players saw of the measured seconds. A relay keeps up with a load while it delivers at least
// 95% of the states with a 99th percentile latency of at most 50 ms.
struct RelayLoadReport {
  bool ok = false;
  std::string error;
  double seconds = 0;
  // The measured seconds on LoadPlayer::SteadyNs's clock.
  uint64_t measuredFromNs = 0, measuredUntilNs = 0;
  uint64_t sent = 0;
  uint64_t expected = 0;  // sent times the others of the room
  uint64_t delivered = 0;
  double p50Ms = 0, p90Ms = 0, p99Ms = 0, maxMs = 0;
  // UDP payloads received by the players, and the datagrams that carried them.
  uint64_t bytesReceived = 0;
  uint64_t datagramsReceived = 0;

  static constexpr double IP_UDP_HEADER_BYTES = 28;

  double DeliveredPerSecond() const { return seconds > 0 ? static_cast<double>(delivered) / seconds : 0; }
  double LossFraction() const;
  // IPv4 bytes (headers included) the players received per state delivered.
  double IpBytesPerDelivered() const;
  double StatesPerDatagram() const;
  bool KeptUp() const { return ok && LossFraction() <= 0.05 && p99Ms <= 50; }
  // One line of JSON.
  std::string Json(const RelayLoadSettings& settings) const;
};

RelayLoadReport RunRelayLoad(const RelayLoadSettings& settings);

}  // namespace service
