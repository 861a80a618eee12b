#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "service/ClientTransport.h"
#include "service/Datagram.h"
#include "service/LoopbackLink.h"

namespace service {

class LoopbackNetwork;

// A client end of a LoopbackNetwork, which owns it. What it sends leaves at the network's current time
// (its last Advance); Poll(now) takes what has arrived by `now`.
class LoopbackClient final : public ClientTransport {
 public:
  void Connect() override;
  bool Send(Channel channel, std::span<const uint8_t> datagram) override;
  std::vector<TransportEvent> Poll(double now) override;
  void Disconnect() override;
  TransportState State() const override { return state_; }

  // Both directions, or one; applies to what is sent from now on.
  void SetConditions(LinkConditions conditions);
  void SetConditions(Direction direction, LinkConditions conditions);
  // The relay's handle for the current connection; each Connect gets a new one (0 before the first).
  PeerId Peer() const { return peer_; }

 private:
  friend class LoopbackNetwork;

  LoopbackClient(LoopbackNetwork& network, LinkConditions conditions);

  LoopbackNetwork& network_;
  TransportState state_ = TransportState::Disconnected;
  PeerId peer_ = 0;
  LoopbackLink toRelay_;
  LoopbackLink toClient_;
};

}  // namespace service
