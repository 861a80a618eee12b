#pragma once

#include <cstdint>
#include <map>
#include <random>
#include <utility>
#include <vector>

#include "service/Datagram.h"
#include "service/Protocol.h"

namespace service {

// How one direction of a loopback connection treats what travels on it. The unreliable channel
// suffers loss, duplication and reordering as they come. The reliable channel keeps its order and loses
// nothing, as the reliable layer on a real link would have it: a lost datagram arrives a retransmission
// (RetransmitDelay) later and the ones sent after it wait behind it; a repeated one is dropped by the
// receiving side. The connection's opening and closing keep their order and pay latency and jitter only.
struct LinkConditions {
  // The least time a sender waits before sending a lost reliable datagram again.
  static constexpr double MIN_RETRANSMIT_DELAY = 0.05;

  // Seconds every datagram takes.
  double latency = 0;
  // Up to this many seconds more, uniformly drawn for each datagram.
  double jitter = 0;
  // Probability that a datagram is lost.
  double loss = 0;
  // Probability that an unreliable datagram arrives twice (each copy with its own jitter).
  double duplicate = 0;
  // Probability that an unreliable datagram is held back and arrives just after the next unreliable
  // datagram on the link (it waits for one).
  double reorder = 0;

  // How much later a lost reliable datagram arrives: the sender's wait for an acknowledgement that
  // does not come, a round trip at the latency, at least MIN_RETRANSMIT_DELAY.
  double RetransmitDelay() const;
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

// What a network's links share: its random generators, and the count that orders packets due at the
// same time by when they were sent.
struct LinkRandom {
  std::mt19937_64 generator;
  // Which reliable datagrams are lost, drawn apart so that they leave every other draw as it is.
  std::mt19937_64 reliableLosses;
  uint64_t sent = 0;

  // Uniform in [0, 1), the same on every platform for the same seed.
  static double Uniform(std::mt19937_64& from) { return static_cast<double>(from() >> 11) * 0x1.0p-53; }
  double Uniform() { return Uniform(generator); }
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
