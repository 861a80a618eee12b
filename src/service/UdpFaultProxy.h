#pragma once

#include <cstdint>
#include <string>

#include "service/LoopbackLink.h"

namespace service {

// What a fault proxy did with the datagrams it was given.
struct FaultCounters {
  // Sent on to the other side, copies included.
  uint64_t forwarded = 0;
  // Lost on the link, refused for want of room, from a stranger, or refused by the socket.
  uint64_t dropped = 0;
  // Extra copies the link made.
  uint64_t duplicated = 0;
};

// A bad network between one UDP client and a target on plain non-blocking sockets: it listens on
// 127.0.0.1 (a free port), takes whoever sends to it first as its client, and forwards every datagram
// between that client and the target in both directions through a LoopbackLink, every datagram being
// subject to all of the link's faults (the protocol above retransmits what it must). The same seed
// gives the same faults for the same traffic. The caller pumps it; it holds at most
// MAX_QUEUED_DATAGRAMS and MAX_QUEUED_BYTES in each direction and drops what comes beyond.
class UdpFaultProxy {
 public:
  static constexpr size_t MAX_QUEUED_DATAGRAMS = 4096;
  static constexpr size_t MAX_QUEUED_BYTES = 4 * 1024 * 1024;

  UdpFaultProxy(LinkConditions conditions, uint64_t seed);
  ~UdpFaultProxy();
  UdpFaultProxy(const UdpFaultProxy&) = delete;
  UdpFaultProxy& operator=(const UdpFaultProxy&) = delete;

  // Listens on 127.0.0.1 and forwards to the IPv4 `host` (a name or an address) at `port`. False, with
  // Error set, when it cannot.
  bool Start(const std::string& host, uint16_t port);
  const std::string& Error() const { return error_; }
  // The port it listens on; 0 before Start.
  uint16_t Port() const { return port_; }

  // Reads whatever waits on both sockets into the links, then sends whatever is due by `now` (seconds
  // on the caller's clock).
  void Pump(double now);
  const FaultCounters& Counters() const { return counters_; }

 private:
  // One direction: its link and what it holds.
  struct Direction {
    LoopbackLink link;
    size_t datagrams = 0;
    size_t bytes = 0;
  };

  void Receive(int socket, Direction& direction, bool fromClient, double now);
  void SendDue(Direction& direction, bool toClient, double now);

  LinkRandom random_;
  Direction toTarget_, toClient_;
  int listener_ = -1;
  int upstream_ = -1;
  uint16_t port_ = 0;
  // The client's IPv4 address and port in network order; port 0 until it has sent.
  uint32_t clientAddress_ = 0;
  uint16_t clientPort_ = 0;
  std::string error_;
  FaultCounters counters_;
};

}  // namespace service
