#pragma once

// Lets a raw ENet host of the tests take the relay's connection cookies as EnetClientTransport does:
// a pending request answered with a cookie is asked again with it, from the same peer slot when the
// slots before it are taken. Installed as the host's intercept hook.

#include <enet/enet.h>

#include <optional>

#include "service/ConnectCookie.h"

namespace service {

inline int ENET_CALLBACK EchoCookies(ENetHost* host, ENetEvent*) {
  const std::optional<ConnectCookie::Answer> answer =
      ConnectCookie::Decode({host->receivedData, host->receivedDataLength});
  if (!answer) return 0;
  for (size_t i = 0; i < host->peerCount; ++i) {
    ENetPeer& peer = host->peers[i];
    if (peer.state != ENET_PEER_STATE_CONNECTING ||
        ENET_NET_TO_HOST_32(peer.connectID) != answer->connectId) {
      continue;
    }
    const ENetAddress address = peer.address;
    const size_t channels = peer.channelCount;
    enet_peer_reset(&peer);
    enet_host_connect(host, &address, channels, answer->cookie);
    break;
  }
  return 1;
}

}  // namespace service
