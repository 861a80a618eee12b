#pragma once

#include <cstdint>
#include <map>
#include <random>
#include <utility>
#include <vector>

#include "service/Datagram.h"
#include "service/Protocol.h"

namespace service {

// How one direction of a loopback connection treats what travels on it. The reliable channel and the
// connection's opening and closing only pay latency and jitter and keep their order; the unreliable
// channel also suffers loss, duplication and reordering.
struct LinkConditions {
  // Seconds every datagram takes.
  double latency = 0;
  // Up to this many seconds more, uniformly drawn for each datagram.
  double jitter = 0;
  // Probability that an unreliable datagram is lost.
  double loss = 0;
  // Probability that an unreliable datagram arrives twice (each copy with its own jitter).
  double duplicate = 0;
  // Probability that an unreliable datagram is held back and arrives just after the next unreliable
  // datagram on the link (it waits for one).
  double reorder = 0;

  bool operator==(const LinkConditions&) const = default;
};

struct LoopbackPacket {
  enum class Kind : uint8_t { Open, Data, Close };

  Kind kind = Kind::Data;
  PeerId peer = 0;
  Channel channel = Channel::Reliable;
  std::vector<uint8_t> bytes{};
  // Set by the link: when it arrives, and its place among packets arriving at the same time.
  double due = 0;
  uint64_t order = 0;
};

// What a network's links share: its one random generator, and the count that orders packets due at the
// same time by when they were sent.
struct LinkRandom {
  std::mt19937_64 generator;
  uint64_t sent = 0;

  // Uniform in [0, 1), the same on every platform for the same seed.
  double Uniform() { return static_cast<double>(generator() >> 11) * 0x1.0p-53; }
};

// One direction of a loopback connection: the packets in flight, each due at a time on the simulated
// clock.
class LoopbackLink {
 public:
  LinkConditions conditions{};
  // Unreliable datagrams lost, and extra copies made, since the link was made.
  uint64_t lost = 0;
  uint64_t duplicated = 0;

  void Send(LoopbackPacket packet, double now, LinkRandom& random);
  // The packets due by `now`, in arrival order.
  std::vector<LoopbackPacket> TakeDue(double now);
  // Forgets everything in flight.
  void Clear();

 private:
  void Queue(LoopbackPacket packet, double due, LinkRandom& random);

  std::map<std::pair<double, uint64_t>, LoopbackPacket> inFlight_;
  // When the last ordered packet arrives; the next one cannot arrive earlier.
  double orderedDue_ = 0;
  std::vector<std::pair<double, LoopbackPacket>> held_;
};

}  // namespace service
