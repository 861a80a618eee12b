#pragma once

// How the service's channels and limits map onto ENet. A private header of the ENet transports: only
// their .cpp files include it.

#include <enet/enet.h>

#include <cstddef>
#include <cstdint>
#include <span>

#include "service/ClientTransport.h"
#include "service/Protocol.h"

namespace service {

inline constexpr size_t ENET_CHANNEL_COUNT = 2;
// Bytes of packets one peer may have waiting for reassembly or delivery.
inline constexpr size_t ENET_MAXIMUM_WAITING_DATA = 64 * 1024;
// The data of a disconnect the relay starts; ENet reports a timed-out peer with 0.
inline constexpr enet_uint32 ENET_CLOSED_BY_RELAY = 1;

inline enet_uint8 EnetChannelOf(Channel channel) {
  return channel == Channel::Reliable ? 0 : 1;
}

inline Channel ChannelOfEnet(enet_uint8 channelId) {
  return channelId == 0 ? Channel::Reliable : Channel::Unreliable;
}

// ENet drops unreliable packets at random while a peer's round trip grows, to ease a congested link.
// Here a packet is a batch of states whose own pacing is the sender's, and a late one is dropped by
// sequence anyway: the throttle would only lose them. It stays at its full scale.
inline void KeepEveryUnreliablePacket(ENetPeer* peer) {
  enet_peer_throttle_configure(peer, ENET_PEER_PACKET_THROTTLE_INTERVAL, 0, 0);
}

inline void LimitEnetHost(ENetHost* host) {
  host->maximumPacketSize = MAX_DATAGRAM_SIZE;
  host->maximumWaitingData = ENET_MAXIMUM_WAITING_DATA;
}

// Reliable datagrams go reliable and ordered, unreliable ones unreliable and sequenced. False when ENet
// refuses the datagram (the peer is not connected, or the datagram is too large).
inline bool EnetSend(ENetPeer* peer, Channel channel, std::span<const uint8_t> datagram) {
  ENetPacket* packet = enet_packet_create(datagram.data(), datagram.size(),
                                          channel == Channel::Reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
  if (!packet) return false;
  if (enet_peer_send(peer, EnetChannelOf(channel), packet) < 0) {
    enet_packet_destroy(packet);
    return false;
  }
  return true;
}

// Bytes of the packets queued for the peer that it has not acknowledged yet, sent or still waiting.
inline size_t EnetQueuedBytes(ENetPeer* peer) {
  size_t bytes = 0;
  for (ENetList* list : {&peer->outgoingCommands, &peer->sentReliableCommands}) {
    for (ENetListIterator it = enet_list_begin(list); it != enet_list_end(list); it = enet_list_next(it)) {
      bytes += reinterpret_cast<const ENetOutgoingCommand*>(it)->fragmentLength;
    }
  }
  return bytes;
}

// One service round: waits up to `waitMs` for the first event, then hands over the ones already received.
// Datagrams that arrive meanwhile wait for the next round, so a flood cannot keep a round going.
template <class Handle>
void ForEachEnetEvent(ENetHost* host, int waitMs, Handle&& handle) {
  ENetEvent event;
  if (enet_host_service(host, &event, waitMs > 0 ? static_cast<enet_uint32>(waitMs) : 0) <= 0) return;
  do {
    handle(event);
  } while (enet_host_check_events(host, &event) > 0);
}

}  // namespace service
