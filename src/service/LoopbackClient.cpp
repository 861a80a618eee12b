/*
 * Runs a client's side of a simulated connection as a state machine. Connect, Send and Disconnect
 * put packets on toRelay_, stamped with the network's clock, and the network drains that link in
 * Advance. Its answers come back on toClient_. The moves to Connected and back to Disconnected
 * happen only in Poll, so a client must be polled to see them.
 */
#include "service/LoopbackClient.h"

#include <utility>

#include "service/LoopbackNetwork.h"

namespace service {

LoopbackClient::LoopbackClient(LoopbackNetwork& network, LinkConditions conditions) : network_(network) {
  SetConditions(conditions);
}

void LoopbackClient::Connect() {
  if (state_ != TransportState::Disconnected) return;
  peer_ = network_.nextPeer_++;
  // Drops leftovers of the previous connection and resets both links' ordering, so an old late
  // packet cannot delay the new Open.
  toRelay_.Clear();
  toClient_.Clear();
  state_ = TransportState::Connecting;
  toRelay_.Send({.kind = LoopbackPacket::Kind::Open, .peer = peer_}, network_.Now(), network_.random_);
}

bool LoopbackClient::Send(Channel channel, std::span<const uint8_t> datagram) {
  // True means the datagram went onto the link, which may still lose it if it is unreliable.
  if (state_ != TransportState::Connected || datagram.size() > MAX_DATAGRAM_SIZE) return false;
  toRelay_.Send({.kind = LoopbackPacket::Kind::Data,
                 .peer = peer_,
                 .channel = channel,
                 .bytes = {datagram.begin(), datagram.end()}},
                network_.Now(), network_.random_);
  return true;
}

std::vector<TransportEvent> LoopbackClient::Poll(double now) {
  std::vector<TransportEvent> events;
  for (LoopbackPacket& packet : toClient_.TakeDue(now)) {
    // Unreliable data keeps no order with the Close and can come due after it, even within this
    // same loop.
    if (packet.peer != peer_ || state_ == TransportState::Disconnected) continue;
    switch (packet.kind) {
      case LoopbackPacket::Kind::Open:
        // After Disconnect during Connecting, the relay's Open still arrives and must not revive
        // the connection.
        if (state_ != TransportState::Connecting) break;
        state_ = TransportState::Connected;
        events.push_back({.type = TransportEventType::Connected});
        break;
      case LoopbackPacket::Kind::Data:
        if (state_ != TransportState::Connected) break;
        events.push_back({.type = TransportEventType::Received,
                          .channel = packet.channel,
                          .bytes = std::move(packet.bytes)});
        break;
      case LoopbackPacket::Kind::Close:
        // Read before state_ is overwritten. A close by the relay that crosses the client's own
        // also counts as requested.
        bool requested = state_ == TransportState::Disconnecting;
        state_ = TransportState::Disconnected;
        events.push_back({.type = TransportEventType::Disconnected,
                          .cause = requested ? DisconnectCause::Requested : DisconnectCause::ClosedByRelay,
                          .reason = requested ? "disconnected" : "the relay closed the connection"});
        break;
    }
  }
  return events;
}

void LoopbackClient::Disconnect() {
  if (state_ != TransportState::Connecting && state_ != TransportState::Connected) return;
  state_ = TransportState::Disconnecting;
  // Travels in order behind the Open and the reliable data already sent, so the relay handles
  // those first.
  toRelay_.Send({.kind = LoopbackPacket::Kind::Close, .peer = peer_}, network_.Now(), network_.random_);
}

void LoopbackClient::SetConditions(LinkConditions conditions) {
  toRelay_.conditions = conditions;
  toClient_.conditions = conditions;
}

void LoopbackClient::SetConditions(Direction direction, LinkConditions conditions) {
  (direction == Direction::ToRelay ? toRelay_ : toClient_).conditions = conditions;
}

}  // namespace service
