#pragma once

#include <cstddef>
#include <string>

#include "service/OwnershipPolicy.h"

namespace service {

struct RelaySettings {
  // Clients must connect with exactly this application version ("v" + the game's version).
  std::string appVersion = "v1";
  size_t maxPeers = 1000;
  size_t maxRooms = 500;
  // A client that sends more messages than this within one second is disconnected.
  int maxMessagesPerSecond = 300;
  // The malformed message that reaches this count disconnects its sender.
  int maxMalformed = 3;
  // Seconds a new peer has to send Connect.
  double helloTimeout = 10;
  // Live objects a room keeps; buffered calls may take only what the objects leave of it, so that they
  // never refuse a spawn.
  size_t maxBufferedPerRoom = 2000;
  // Bytes of buffered calls a room keeps for players who join later, and one sender's share of them.
  size_t maxBufferedBytesPerRoom = 256 * 1024;
  size_t maxBufferedBytesPerSender = 64 * 1024;
  // Peers one address may have at once, and connection requests it may send in a second: a host that
  // floods the relay with connections takes its own share of it, not everyone's.
  size_t maxPeersPerAddress = 32;
  int maxConnectsPerAddressPerSecond = 16;
  // Seconds a peer has to complete its connection once the relay gave it a slot; a peer that does not
  // (a client that never acknowledges the relay's answer) is reset, freeing the slot.
  double halfOpenTimeout = 5;
  // Bytes a peer may leave unacknowledged in the relay's send queues; a peer that stops reading is cut
  // off there rather than make the relay hold all that it is sent.
  size_t maxQueuedBytesPerPeer = 1024 * 1024;
  // Seconds a peer's outgoing messages may wait for more to share their datagram (a full one leaves at
  // once); 0 sends what each frame made at its end.
  double flushDelay = 0;
  // Bytes the relay puts in one datagram before it starts another.
  size_t datagramBudget = 1200;
  OwnershipPolicy ownershipPolicy = DefaultOwnershipPolicy;
};

}  // namespace service
