/*
 * Connects a game client to a relay over ENet and turns ENet's events into TransportEvents.
 * Connect opens a host and sends the first request; from then on progress is made in Poll, which
 * services the host, repeats the request when a cookie has come in, and hands out what has
 * gathered in pending_. Failures in Connect and a Disconnect during an attempt are queued there
 * too, so the caller learns of them from the next Poll. The state decides how each ENet event is
 * read, and the host is destroyed only when no ENet call is running on it.
 */
#include "service/EnetClientTransport.h"

#include <charconv>
#include <chrono>
#include <optional>
#include <utility>

#include "service/ConnectCookie.h"
#include "service/EnetWire.h"

namespace service {

std::optional<EnetClientSettings> EnetClientSettings::FromAddress(std::string_view text) {
  // The last colon separates the port: "relay:5055" gives host "relay" and port 5055.
  const size_t colon = text.rfind(':');
  if (colon == std::string_view::npos || colon == 0) return std::nullopt;
  const std::string_view portText = text.substr(colon + 1);
  unsigned port = 0;
  const auto [end, error] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
  // An empty port fails in from_chars, "5055x" stops before the end of the text, and "70000"
  // parses but is out of range.
  if (error != std::errc() || end != portText.data() + portText.size() || port == 0 || port > 65535) {
    return std::nullopt;
  }
  EnetClientSettings settings;
  settings.host = std::string(text.substr(0, colon));
  settings.port = static_cast<uint16_t>(port);
  return settings;
}

struct EnetClientTransport::Enet {
  ENetHost* host = nullptr;
  // Points into the host's own peer array, so it is valid only as long as the host.
  ENetPeer* peer = nullptr;
  // Kept so that the second request goes to the same resolved address and Intercept can compare
  // senders with it.
  ENetAddress relay{};
  // When the attempt to connect gives up, cookie rounds included.
  std::chrono::steady_clock::time_point deadline;
  // The cookie the relay answered the pending request with; the next request carries it.
  std::optional<enet_uint32> cookie;

  ~Enet() {
    if (host) enet_host_destroy(host);
  }

  // Asks the relay for a connection, with the time left of the attempt as ENet's timeout. False when
  // ENet cannot start it.
  bool Ask(enet_uint32 withCookie, std::chrono::milliseconds left) {
    // The host has a single peer slot, so this returns null unless the slot is free. The cookie
    // travels as the request's connect data; the first request carries 0.
    peer = enet_host_connect(host, &relay, ENET_CHANNEL_COUNT, withCookie);
    if (!peer) return false;
    auto timeoutMs = static_cast<enet_uint32>(left.count());
    // Equal minimum and maximum keep ENet from giving up earlier by its count of retries. A time
    // of 0 would mean ENet's default instead.
    enet_peer_timeout(peer, 0, timeoutMs, timeoutMs);
    enet_host_flush(host);
    return true;
  }

  // ENet's first look at each datagram: the relay's answer to the pending request with a cookie is
  // taken, and consumed whoever sent it. A relay that asks for no cookie never sends one.
  static int ENET_CALLBACK Intercept(ENetHost* host, ENetEvent*) {
    Enet* enet = polling;
    const std::optional<ConnectCookie::Answer> answer =
        ConnectCookie::Decode({host->receivedData, host->receivedDataLength});
    if (!enet || !answer) return 0;
    const ENetAddress& from = host->receivedAddress;
    // The connection id ties the answer to the request now pending, so a late answer to an earlier
    // request is ignored. The relay converts the id from network order before echoing it, hence
    // the same conversion here.
    if (enet->peer->state == ENET_PEER_STATE_CONNECTING && from.host == enet->relay.host &&
        from.port == enet->relay.port && answer->connectId == ENET_NET_TO_HOST_32(enet->peer->connectID)) {
      enet->cookie = answer->cookie;
    }
    return 1;
  }

  // The transport being polled on this thread: ENet's intercept hook carries no pointer of ours.
  static thread_local Enet* polling;
};

thread_local EnetClientTransport::Enet* EnetClientTransport::Enet::polling = nullptr;

EnetClientTransport::EnetClientTransport(EnetClientSettings settings) : settings_(std::move(settings)) {
  enet_initialize();
}

EnetClientTransport::~EnetClientTransport() {
  // Tells the relay at once, without waiting for an answer.
  if (enet_ && state_ != TransportState::Disconnected) enet_peer_disconnect_now(enet_->peer, 0);
  // The host has to be gone before the library is shut down.
  enet_.reset();
  enet_deinitialize();
}

std::string EnetClientTransport::Address() const {
  return settings_.host + ":" + std::to_string(settings_.port);
}

void EnetClientTransport::Connect() {
  if (state_ != TransportState::Disconnected) return;
  ENetAddress address{};
  // Looks the name up synchronously, so a slow name server holds the caller up here.
  if (enet_address_set_host(&address, settings_.host.c_str()) != 0) {
    End(DisconnectCause::ConnectFailed, "cannot resolve relay host \"" + settings_.host + "\"");
    return;
  }
  address.port = settings_.port;
  // Stays local until the request is out: on an early return the host is destroyed with it and
  // enet_ remains empty.
  auto enet = std::make_unique<Enet>();
  enet->host = enet_host_create(nullptr, 1, ENET_CHANNEL_COUNT, 0, 0);
  if (!enet->host) {
    End(DisconnectCause::ConnectFailed, "cannot open a UDP socket");
    return;
  }
  LimitEnetHost(enet->host);
  enet->host->intercept = &Enet::Intercept;
  enet->relay = address;
  const auto timeout = std::chrono::milliseconds(static_cast<int64_t>(settings_.connectTimeout * 1000));
  // Set once per Connect. With a 5 s timeout and a cookie handled after 200 ms, the second request
  // gets the remaining 4800 ms.
  enet->deadline = std::chrono::steady_clock::now() + timeout;
  if (!enet->Ask(0, timeout)) {
    End(DisconnectCause::ConnectFailed, "cannot start connecting to " + Address());
    return;
  }
  enet_ = std::move(enet);
  state_ = TransportState::Connecting;
}

void EnetClientTransport::AskAgainWithCookie() {
  // Taking the cookie out makes it serve for one request only. Poll calls this only while
  // Connecting and with a cookie present.
  const enet_uint32 cookie = *std::exchange(enet_->cookie, std::nullopt);
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(enet_->deadline -
                                                                          std::chrono::steady_clock::now());
  // Frees the host's only slot for the next request, without an ENet event or a word to the relay.
  enet_peer_reset(enet_->peer);
  // Must come before Ask, whose conversion to unsigned would turn a negative time into a huge
  // timeout.
  if (left.count() <= 0) {
    End(DisconnectCause::ConnectFailed, "no answer from " + Address());
  } else if (!enet_->Ask(cookie, left)) {
    End(DisconnectCause::ConnectFailed, "cannot start connecting to " + Address());
  }
}

bool EnetClientTransport::Send(Channel channel, std::span<const uint8_t> datagram) {
  if (state_ != TransportState::Connected || datagram.size() > MAX_DATAGRAM_SIZE) return false;
  if (!EnetSend(enet_->peer, channel, datagram)) return false;
  enet_host_flush(enet_->host);
  return true;
}

std::vector<TransportEvent> EnetClientTransport::Poll(double) {
  if (enet_) {
    Enet::polling = enet_.get();
    ForEachEnetEvent(enet_->host, 0, [&](const ENetEvent& event) {
      switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT:
          // Only a pending attempt can become Connected.
          if (state_ != TransportState::Connecting) break;
          state_ = TransportState::Connected;
          // ENet's own timeouts for the live connection.
          enet_peer_timeout(enet_->peer, 0, 0, 0);
          KeepEveryUnreliablePacket(enet_->peer);
          pending_.push_back({.type = TransportEventType::Connected});
          break;
        case ENET_EVENT_TYPE_RECEIVE:
          // Datagrams that still arrive while Disconnecting are dropped, as the interface
          // promises. The bytes are copied because the packet is destroyed below, in either case.
          if (state_ == TransportState::Connected) {
            const uint8_t* data = event.packet->data;
            pending_.push_back({.type = TransportEventType::Received,
                                .channel = ChannelOfEnet(event.channelID),
                                .bytes = {data, data + event.packet->dataLength}});
          }
          enet_packet_destroy(event.packet);
          break;
        case ENET_EVENT_TYPE_DISCONNECT:
          // The state is looked at before the event's data: once this side has asked to
          // disconnect, the cause is Requested whatever the relay sent. A timeout carries no
          // ENET_CLOSED_BY_RELAY and so ends up as Lost.
          if (state_ == TransportState::Connecting) {
            End(DisconnectCause::ConnectFailed, "no answer from " + Address());
          } else if (state_ == TransportState::Disconnecting) {
            End(DisconnectCause::Requested, "disconnected");
          } else if (event.data == ENET_CLOSED_BY_RELAY) {
            End(DisconnectCause::ClosedByRelay, "the relay closed the connection");
          } else {
            End(DisconnectCause::Lost, "the relay at " + Address() + " stopped answering");
          }
          break;
        case ENET_EVENT_TYPE_NONE:
          break;
      }
    });
    Enet::polling = nullptr;
    // Done after the round, not in Intercept, because it resets the peer ENet is working with. If
    // the attempt timed out in this same round, the state is no longer Connecting and no second
    // ending is reported.
    if (state_ == TransportState::Connecting && enet_->cookie) AskAgainWithCookie();
    // The host goes once the round over it is finished.
    if (state_ == TransportState::Disconnected) enet_.reset();
  }
  return std::exchange(pending_, {});
}

uint64_t EnetClientTransport::ReceivedBytes() const {
  // The counter lives in the host, so it reads 0 again once the connection has ended and the host
  // is gone.
  return enet_ ? enet_->host->totalReceivedData : 0;
}

uint64_t EnetClientTransport::ReceivedDatagrams() const {
  return enet_ ? enet_->host->totalReceivedPackets : 0;
}

void EnetClientTransport::Disconnect() {
  if (state_ == TransportState::Connecting) {
    enet_peer_disconnect_now(enet_->peer, 0);
    // enet_peer_disconnect_now raises no event on this side, so the ending is queued here.
    End(DisconnectCause::Requested, "disconnected");
    enet_.reset();
  } else if (state_ == TransportState::Connected) {
    auto timeoutMs = static_cast<enet_uint32>(settings_.connectTimeout * 1000);
    // Bounds the wait for the relay's acknowledgement; the live connection was running on ENet's
    // defaults.
    enet_peer_timeout(enet_->peer, 0, timeoutMs, timeoutMs);
    // Lets ENet deliver the packets already queued before it disconnects; Poll has to go on being
    // called until that is done.
    enet_peer_disconnect_later(enet_->peer, 0);
    enet_host_flush(enet_->host);
    state_ = TransportState::Disconnecting;
  }
}

// Leaves enet_ alone, since it also runs inside Poll's event loop while ENet is using the host;
// the callers release it.
void EnetClientTransport::End(DisconnectCause cause, std::string reason) {
  state_ = TransportState::Disconnected;
  pending_.push_back({.type = TransportEventType::Disconnected, .cause = cause, .reason = std::move(reason)});
}

}  // namespace service
