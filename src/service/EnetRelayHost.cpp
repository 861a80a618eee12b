#include "service/EnetRelayHost.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <set>
#include <span>
#include <utility>

#include "service/EnetWire.h"

namespace service {

// Peers beyond the relay's limit that ENet still accepts, so that the core can tell them why it refuses
// them instead of leaving them to time out.
static constexpr size_t SPARE_PEERS = 16;
static_assert(EnetRelayHost::MAX_PEERS + SPARE_PEERS <= ENET_PROTOCOL_MAXIMUM_PEER_ID);

struct EnetRelayHost::Enet {
  ENetHost* host = nullptr;
  PeerId nextPeer = 1;
  std::map<PeerId, ENetPeer*> peers;
  // Connection requests of the current second, by address.
  struct Requests {
    double since = 0;
    int count = 0;
  };
  std::map<enet_uint32, Requests> requests;
  const RelaySettings* settings = nullptr;
  double now = 0;
  uint64_t* refused = nullptr;

  // ENet's first look at each datagram: a connection request is dropped before ENet gives it a peer
  // when its address has its share of peers, or has asked too often this second.
  static int ENET_CALLBACK Intercept(ENetHost* host, ENetEvent*) {
    Enet* enet = servicing;
    if (!enet || !IsConnectionRequest(host->receivedData, host->receivedDataLength)) return 0;
    const enet_uint32 address = host->receivedAddress.host;
    Requests& asked = enet->requests[address];
    if (enet->now - asked.since >= 1) asked = {enet->now, 0};
    const bool tooOften = ++asked.count > enet->settings->maxConnectsPerAddressPerSecond;
    if (!tooOften && PeersAt(*host, address) < enet->settings->maxPeersPerAddress) return 0;
    ++*enet->refused;
    return 1;
  }

  static bool IsConnectionRequest(const enet_uint8* data, size_t length) {
    if (length < 3) return false;
    const enet_uint16 header = static_cast<enet_uint16>(data[0] << 8 | data[1]);
    const size_t commandAt = (header & ENET_PROTOCOL_HEADER_FLAG_SENT_TIME) ? 4 : 2;
    if (header & ENET_PROTOCOL_HEADER_FLAG_COMPRESSED || length <= commandAt) return false;
    return (data[commandAt] & ENET_PROTOCOL_COMMAND_MASK) == ENET_PROTOCOL_COMMAND_CONNECT;
  }

  static size_t PeersAt(const ENetHost& host, enet_uint32 address) {
    size_t count = 0;
    for (size_t i = 0; i < host.peerCount; ++i) {
      const ENetPeer& peer = host.peers[i];
      if (peer.state != ENET_PEER_STATE_DISCONNECTED && peer.address.host == address) ++count;
    }
    return count;
  }

  // The host being serviced on this thread: ENet's intercept hook carries no pointer of ours.
  static thread_local Enet* servicing;

  // Tells every client at once, without waiting for answers.
  ~Enet() {
    if (!host) return;
    for (const auto& [id, peer] : peers) enet_peer_disconnect_now(peer, ENET_CLOSED_BY_RELAY);
    enet_host_destroy(host);
  }

  static PeerId IdOf(const ENetPeer* peer) {
    return static_cast<PeerId>(reinterpret_cast<uintptr_t>(peer->data));
  }
};

thread_local EnetRelayHost::Enet* EnetRelayHost::Enet::servicing = nullptr;

EnetRelayHost::EnetRelayHost(RelaySettings settings)
    : core_(std::move(settings)), start_(std::chrono::steady_clock::now()) {
  enet_initialize();
}

EnetRelayHost::~EnetRelayHost() {
  enet_.reset();
  enet_deinitialize();
}

bool EnetRelayHost::Start(uint16_t port, const std::string& address) {
  if (enet_) {
    error_ = "the relay is already listening";
    return false;
  }
  size_t maxPeers = core_.Settings().maxPeers;
  if (maxPeers == 0 || maxPeers > MAX_PEERS) {
    error_ = "the relay serves 1 to " + std::to_string(MAX_PEERS) + " peers, not " + std::to_string(maxPeers);
    return false;
  }
  ENetAddress bind{};
  if (enet_address_set_host_ip(&bind, address.c_str()) != 0) {
    error_ = "\"" + address + "\" is not an IPv4 address";
    return false;
  }
  bind.port = port;
  auto enet = std::make_unique<Enet>();
  errno = 0;
  enet->host = enet_host_create(&bind, maxPeers + SPARE_PEERS, ENET_CHANNEL_COUNT, 0, 0);
  if (!enet->host) {
    error_ = "cannot listen on UDP " + address + ":" + std::to_string(port) +
             (errno ? std::string(": ") + std::strerror(errno) : std::string());
    return false;
  }
  LimitEnetHost(enet->host);
  enet->host->intercept = &Enet::Intercept;
  enet->settings = &core_.Settings();
  enet->refused = &wire_.connectsRefused;
  // A peer's packet of any size ENet lets it have waiting reaches the core, which refuses what is larger
  // than a message may be; a larger limit of ENet's own would drop it unanswered and stall the peer.
  enet->host->maximumPacketSize = ENET_MAXIMUM_WAITING_DATA;
  enet_ = std::move(enet);
  error_.clear();
  return true;
}

uint16_t EnetRelayHost::Port() const {
  return enet_ ? enet_->host->address.port : 0;
}

size_t EnetRelayHost::PendingConnections() const {
  if (!enet_) return 0;
  size_t pending = 0;
  const ENetHost& host = *enet_->host;
  for (size_t i = 0; i < host.peerCount; ++i) {
    const ENetPeerState state = host.peers[i].state;
    if (state >= ENET_PEER_STATE_CONNECTING && state <= ENET_PEER_STATE_CONNECTION_SUCCEEDED) ++pending;
  }
  return pending;
}

double EnetRelayHost::Now() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

void EnetRelayHost::Service(int maxWaitMs) {
  if (!enet_) return;
  Enet& enet = *enet_;
  enet.now = Now();
  std::erase_if(enet.requests, [&](const auto& entry) { return enet.now - entry.second.since >= 1; });
  Enet::servicing = &enet;
  // Datagrams waiting for company leave when their delay is over, whatever else comes.
  int waitMs = maxWaitMs;
  if (const std::optional<double> due = core_.NextFlushIn()) {
    waitMs = std::min(waitMs, static_cast<int>(std::ceil(*due * 1000)));
  }
  ForEachEnetEvent(enet.host, waitMs, [&](const ENetEvent& event) {
    PeerId id = Enet::IdOf(event.peer);
    switch (event.type) {
      case ENET_EVENT_TYPE_CONNECT:
        id = enet.nextPeer++;
        event.peer->data = reinterpret_cast<void*>(static_cast<uintptr_t>(id));
        enet.peers[id] = event.peer;
        core_.OnConnect(id, Now());
        break;
      case ENET_EVENT_TYPE_RECEIVE:
        if (id != 0) {
          core_.OnReceive(id, std::span<const uint8_t>(event.packet->data, event.packet->dataLength), Now());
        }
        enet_packet_destroy(event.packet);
        break;
      case ENET_EVENT_TYPE_DISCONNECT:
        if (id == 0) break;
        event.peer->data = nullptr;
        enet.peers.erase(id);
        core_.OnDisconnect(id);
        break;
      case ENET_EVENT_TYPE_NONE:
        break;
    }
  });

  Enet::servicing = nullptr;
  core_.Tick(Now());
  std::set<PeerId> sentTo;
  for (const Datagram& datagram : core_.TakeOutgoing()) {
    auto it = enet.peers.find(datagram.peer);
    // Every datagram of the core fits MAX_DATAGRAM_SIZE; ENet refuses only peers already going away.
    if (it == enet.peers.end()) continue;
    EnetSend(it->second, datagram.channel, datagram.bytes);
    sentTo.insert(datagram.peer);
  }
  for (PeerId id : sentTo) {
    ENetPeer* peer = enet.peers.at(id);
    if (EnetQueuedBytes(peer) <= core_.Settings().maxQueuedBytesPerPeer) continue;
    enet_peer_disconnect_now(peer, ENET_CLOSED_BY_RELAY);
    peer->data = nullptr;
    enet.peers.erase(id);
    core_.OnDisconnect(id);
    ++wire_.peersStalled;
  }
  enet_host_flush(enet.host);
  for (PeerId peer : core_.TakeDisconnects()) {
    auto it = enet.peers.find(peer);
    if (it != enet.peers.end()) enet_peer_disconnect_later(it->second, ENET_CLOSED_BY_RELAY);
  }

  ENetHost& host = *enet.host;
  wire_.bytesSent += std::exchange(host.totalSentData, 0);
  wire_.datagramsSent += std::exchange(host.totalSentPackets, 0);
  wire_.bytesReceived += std::exchange(host.totalReceivedData, 0);
  wire_.datagramsReceived += std::exchange(host.totalReceivedPackets, 0);
}

}  // namespace service
