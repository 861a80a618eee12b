#include "service/EnetRelayHost.h"

#include <time.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "service/ConnectCookie.h"
#include "service/EnetWire.h"

namespace service {

// Peers beyond the relay's limit that ENet still accepts, so that the core can tell them why it refuses
// them instead of leaving them to time out.
static constexpr size_t SPARE_PEERS = 16;
static_assert(EnetRelayHost::MAX_PEERS + SPARE_PEERS <= ENET_PROTOCOL_MAXIMUM_PEER_ID);

// Seconds between two walks over the peers for half-open ones.
static constexpr double HALF_OPEN_WALK = 0.25;
// Seconds over which the relay's busy share is measured.
static constexpr double BUSY_WINDOW = 0.1;

// Seconds the calling thread has run or waited for a processor to run on: the relay's work, its
// datagrams' way through the kernel included, and the time other work on its core kept it from that
// work, but not its waits for traffic. Linux's scheduler statistics tell both; where they cannot be read,
// the thread's processor time alone.
static double ThreadBusySeconds() {
  if (std::FILE* file = std::fopen("/proc/thread-self/schedstat", "r")) {
    unsigned long long runNs = 0, waitNs = 0;
    const bool read = std::fscanf(file, "%llu %llu", &runNs, &waitNs) == 2;
    std::fclose(file);
    if (read) return static_cast<double>(runNs + waitNs) * 1e-9;
  }
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

static_assert(ConnectCookie::ANSWER_SIZE < sizeof(ENetProtocolConnect),
              "the answer is smaller than a request");
static_assert((ConnectCookie::MAGIC[0] << 8 | ConnectCookie::MAGIC[1]) ==
                  (int{ENET_PROTOCOL_HEADER_SESSION_MASK} | int{ENET_PROTOCOL_MAXIMUM_PEER_ID}),
              "the cookie's magic reads as a connection request's peer id with session bits, which ENet "
              "never sends together");

static bool IsPending(ENetPeerState state) {
  return state >= ENET_PEER_STATE_CONNECTING && state <= ENET_PEER_STATE_CONNECTION_SUCCEEDED;
}

struct EnetRelayHost::Enet {
  ENetHost* host = nullptr;
  PeerId nextPeer = 1;
  std::map<PeerId, ENetPeer*> peers;
  // Connection requests of the current second with a good cookie, by address.
  struct Requests {
    double since = 0;
    int count = 0;
  };
  std::map<enet_uint32, Requests> requests;
  // Since when each peer slot has held its pending connection, by slot.
  struct HalfOpen {
    enet_uint32 connectId = 0;
    double since = -1;
  };
  std::vector<HalfOpen> halfOpen;
  double nextWalk = 0;
  ConnectCookie cookies;
  const RelaySettings* settings = nullptr;
  double now = 0;
  WireCounters* wire = nullptr;
  // Peers that began sending a packet larger than ENet takes (it drops its fragments unanswered, and
  // the sender's reliable channel would wait behind it for good), with the packet's size.
  std::vector<std::pair<PeerId, size_t>> oversized;

  // ENet's first look at each datagram, before ENet gives a connection request a peer. A request without
  // a good cookie is answered with one and dropped; so is one from an address that has its share of
  // peers, or has asked too often this second.
  static int ENET_CALLBACK Intercept(ENetHost* host, ENetEvent*) {
    Enet* enet = servicing;
    if (!enet) return 0;
    const std::optional<ENetProtocolConnect> request =
        ConnectionRequest(host->receivedData, host->receivedDataLength);
    if (!request) {
      enet->NoteOversized(*host);
      return 0;
    }
    const ENetAddress& from = host->receivedAddress;
    if (!enet->cookies.Accepts(ENET_NET_TO_HOST_32(request->data), from.host, from.port, enet->now)) {
      enet->SendCookie(*host, ENET_NET_TO_HOST_32(request->connectID));
      ++enet->wire->connectsWithoutCookie;
      return 1;
    }
    Requests& asked = enet->requests[from.host];
    if (enet->now - asked.since >= 1) asked = {enet->now, 0};
    if (++asked.count > enet->settings->maxConnectsPerAddressPerSecond) {
      ++enet->wire->connectsOverRate;
      return 1;
    }
    if (PeersAt(*host, from.host) >= enet->settings->maxPeersPerAddress) {
      ++enet->wire->connectsOverShare;
      return 1;
    }
    return 0;
  }

  // The connect command of a datagram that asks for a connection: ENet's header with the peer id of no
  // peer yet, then the command.
  static std::optional<ENetProtocolConnect> ConnectionRequest(const enet_uint8* data, size_t length) {
    if (length < 2) return std::nullopt;
    const enet_uint16 header = static_cast<enet_uint16>(data[0] << 8 | data[1]);
    const size_t commandAt = (header & ENET_PROTOCOL_HEADER_FLAG_SENT_TIME) ? 4 : 2;
    const int peerId = header & ~(ENET_PROTOCOL_HEADER_FLAG_MASK | ENET_PROTOCOL_HEADER_SESSION_MASK);
    if (header & ENET_PROTOCOL_HEADER_FLAG_COMPRESSED || peerId != ENET_PROTOCOL_MAXIMUM_PEER_ID ||
        length < commandAt + sizeof(ENetProtocolConnect) ||
        (data[commandAt] & ENET_PROTOCOL_COMMAND_MASK) != ENET_PROTOCOL_COMMAND_CONNECT) {
      return std::nullopt;
    }
    ENetProtocolConnect connect;
    std::memcpy(&connect, data + commandAt, sizeof connect);
    return connect;
  }

  // Walks the commands of the datagram just received for the first fragment of a packet larger than
  // the host takes. A datagram that does not parse is left to ENet, which drops it.
  void NoteOversized(const ENetHost& on) {
    const enet_uint8* data = on.receivedData;
    const size_t length = on.receivedDataLength;
    if (length < 2) return;
    const enet_uint16 header = static_cast<enet_uint16>(data[0] << 8 | data[1]);
    const size_t peerIndex = header & ~(ENET_PROTOCOL_HEADER_FLAG_MASK | ENET_PROTOCOL_HEADER_SESSION_MASK);
    if (header & ENET_PROTOCOL_HEADER_FLAG_COMPRESSED || peerIndex >= on.peerCount) return;
    const PeerId peer = IdOf(&on.peers[peerIndex]);
    if (peer == 0) return;
    for (size_t at = (header & ENET_PROTOCOL_HEADER_FLAG_SENT_TIME) ? 4 : 2;
         at + sizeof(ENetProtocolCommandHeader) <= length;) {
      const enet_uint8 command = data[at] & ENET_PROTOCOL_COMMAND_MASK;
      if (command == ENET_PROTOCOL_COMMAND_NONE || command >= ENET_PROTOCOL_COMMAND_COUNT) return;
      const size_t size = enet_protocol_command_size(command);
      if (size == 0 || at + size > length) return;
      ENetProtocol parsed;
      std::memcpy(&parsed, data + at, size);
      size_t payload = 0;
      switch (command) {
        case ENET_PROTOCOL_COMMAND_SEND_RELIABLE:
          payload = ENET_NET_TO_HOST_16(parsed.sendReliable.dataLength);
          break;
        case ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE:
          payload = ENET_NET_TO_HOST_16(parsed.sendUnreliable.dataLength);
          break;
        case ENET_PROTOCOL_COMMAND_SEND_UNSEQUENCED:
          payload = ENET_NET_TO_HOST_16(parsed.sendUnsequenced.dataLength);
          break;
        case ENET_PROTOCOL_COMMAND_SEND_FRAGMENT:
        case ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE_FRAGMENT: {
          payload = ENET_NET_TO_HOST_16(parsed.sendFragment.dataLength);
          const size_t total = ENET_NET_TO_HOST_32(parsed.sendFragment.totalLength);
          const bool noted =
              std::any_of(oversized.begin(), oversized.end(), [&](const auto& o) { return o.first == peer; });
          if (total > on.maximumPacketSize && !noted) oversized.emplace_back(peer, total);
          break;
        }
        default:
          break;
      }
      at += size + payload;
    }
  }

  // The cookie for the request just received, on the host's socket, counted with the host's traffic.
  void SendCookie(ENetHost& on, enet_uint32 connectId) {
    const ENetAddress& to = on.receivedAddress;
    std::array<uint8_t, ConnectCookie::ANSWER_SIZE> answer =
        ConnectCookie::Encode({.connectId = connectId, .cookie = cookies.Make(to.host, to.port, now)});
    ENetBuffer buffer;
    buffer.data = answer.data();
    buffer.dataLength = answer.size();
    if (enet_socket_send(on.socket, &to, &buffer, 1) <= 0) return;
    on.totalSentData += static_cast<enet_uint32>(answer.size());
    ++on.totalSentPackets;
  }

  static size_t PeersAt(const ENetHost& host, enet_uint32 address) {
    size_t count = 0;
    for (size_t i = 0; i < host.peerCount; ++i) {
      const ENetPeer& peer = host.peers[i];
      if (peer.state != ENET_PEER_STATE_DISCONNECTED && peer.address.host == address) ++count;
    }
    return count;
  }

  // Resets the peers whose connection has been pending longer than the settings allow; a peer is seen
  // pending at most HALF_OPEN_WALK after it got its slot.
  void ResetHalfOpen() {
    for (size_t i = 0; i < host->peerCount; ++i) {
      ENetPeer& peer = host->peers[i];
      HalfOpen& seen = halfOpen[i];
      if (!IsPending(peer.state)) {
        seen = {};
      } else if (seen.since < 0 || seen.connectId != peer.connectID) {
        seen = {peer.connectID, now};
      } else if (now - seen.since >= settings->halfOpenTimeout) {
        enet_peer_reset(&peer);
        seen = {};
        ++wire->halfOpenReset;
      }
    }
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
  enet->wire = &wire_;
  enet->halfOpen.resize(enet->host->peerCount);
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
    if (IsPending(host.peers[i].state)) ++pending;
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
  if (enet.now >= enet.nextWalk) {
    enet.ResetHalfOpen();
    enet.nextWalk = enet.now + HALF_OPEN_WALK;
  }
  if (enet.now - busySince_ >= BUSY_WINDOW) {
    const double cpu = ThreadBusySeconds();
    if (busySince_ >= 0) {
      busyShare_ = (cpu - busySeconds_) / (enet.now - busySince_);
      core_.SetBusy(busyShare_);
    }
    busySince_ = enet.now;
    busySeconds_ = cpu;
  }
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
        KeepEveryUnreliablePacket(event.peer);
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
  for (const auto& [peer, bytes] : std::exchange(enet.oversized, {})) core_.OnOversized(peer, bytes);
  core_.Tick(Now());
  // The core hands the datagrams over in peer order: each peer once on the list.
  sentTo_.clear();
  for (const Datagram& datagram : core_.TakeOutgoing()) {
    auto it = enet.peers.find(datagram.peer);
    // Every datagram of the core fits MAX_DATAGRAM_SIZE; ENet refuses only peers already going away.
    if (it == enet.peers.end()) continue;
    EnetSend(it->second, datagram.channel, datagram.bytes);
    if (sentTo_.empty() || sentTo_.back() != datagram.peer) sentTo_.push_back(datagram.peer);
  }
  for (PeerId id : sentTo_) {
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
