#include "service/EnetClientTransport.h"

#include <charconv>
#include <utility>

#include "service/EnetWire.h"

namespace service {

std::optional<EnetClientSettings> EnetClientSettings::FromAddress(std::string_view text) {
  const size_t colon = text.rfind(':');
  if (colon == std::string_view::npos || colon == 0) return std::nullopt;
  const std::string_view portText = text.substr(colon + 1);
  unsigned port = 0;
  const auto [end, error] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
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
  ENetPeer* peer = nullptr;

  ~Enet() {
    if (host) enet_host_destroy(host);
  }
};

EnetClientTransport::EnetClientTransport(EnetClientSettings settings) : settings_(std::move(settings)) {
  enet_initialize();
}

EnetClientTransport::~EnetClientTransport() {
  // Tells the relay at once, without waiting for an answer.
  if (enet_ && state_ != TransportState::Disconnected) enet_peer_disconnect_now(enet_->peer, 0);
  enet_.reset();
  enet_deinitialize();
}

std::string EnetClientTransport::Address() const {
  return settings_.host + ":" + std::to_string(settings_.port);
}

void EnetClientTransport::Connect() {
  if (state_ != TransportState::Disconnected) return;
  ENetAddress address{};
  if (enet_address_set_host(&address, settings_.host.c_str()) != 0) {
    End(DisconnectCause::ConnectFailed, "cannot resolve relay host \"" + settings_.host + "\"");
    return;
  }
  address.port = settings_.port;
  auto enet = std::make_unique<Enet>();
  enet->host = enet_host_create(nullptr, 1, ENET_CHANNEL_COUNT, 0, 0);
  if (!enet->host) {
    End(DisconnectCause::ConnectFailed, "cannot open a UDP socket");
    return;
  }
  LimitEnetHost(enet->host);
  enet->peer = enet_host_connect(enet->host, &address, ENET_CHANNEL_COUNT, 0);
  if (!enet->peer) {
    End(DisconnectCause::ConnectFailed, "cannot start connecting to " + Address());
    return;
  }
  auto timeoutMs = static_cast<enet_uint32>(settings_.connectTimeout * 1000);
  enet_peer_timeout(enet->peer, 0, timeoutMs, timeoutMs);
  enet_host_flush(enet->host);
  enet_ = std::move(enet);
  state_ = TransportState::Connecting;
}

bool EnetClientTransport::Send(Channel channel, std::span<const uint8_t> datagram) {
  if (state_ != TransportState::Connected || datagram.size() > MAX_DATAGRAM_SIZE) return false;
  if (!EnetSend(enet_->peer, channel, datagram)) return false;
  enet_host_flush(enet_->host);
  return true;
}

std::vector<TransportEvent> EnetClientTransport::Poll(double) {
  if (enet_) {
    ForEachEnetEvent(enet_->host, 0, [&](const ENetEvent& event) {
      switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT:
          if (state_ != TransportState::Connecting) break;
          state_ = TransportState::Connected;
          // ENet's own timeouts for the live connection.
          enet_peer_timeout(enet_->peer, 0, 0, 0);
          pending_.push_back({.type = TransportEventType::Connected});
          break;
        case ENET_EVENT_TYPE_RECEIVE:
          if (state_ == TransportState::Connected) {
            const uint8_t* data = event.packet->data;
            pending_.push_back({.type = TransportEventType::Received,
                                .channel = ChannelOfEnet(event.channelID),
                                .bytes = {data, data + event.packet->dataLength}});
          }
          enet_packet_destroy(event.packet);
          break;
        case ENET_EVENT_TYPE_DISCONNECT:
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
    // The host goes once the round over it is finished.
    if (state_ == TransportState::Disconnected) enet_.reset();
  }
  return std::exchange(pending_, {});
}

uint64_t EnetClientTransport::ReceivedBytes() const {
  return enet_ ? enet_->host->totalReceivedData : 0;
}

uint64_t EnetClientTransport::ReceivedDatagrams() const {
  return enet_ ? enet_->host->totalReceivedPackets : 0;
}

void EnetClientTransport::Disconnect() {
  if (state_ == TransportState::Connecting) {
    enet_peer_disconnect_now(enet_->peer, 0);
    End(DisconnectCause::Requested, "disconnected");
    enet_.reset();
  } else if (state_ == TransportState::Connected) {
    auto timeoutMs = static_cast<enet_uint32>(settings_.connectTimeout * 1000);
    enet_peer_timeout(enet_->peer, 0, timeoutMs, timeoutMs);
    enet_peer_disconnect_later(enet_->peer, 0);
    enet_host_flush(enet_->host);
    state_ = TransportState::Disconnecting;
  }
}

void EnetClientTransport::End(DisconnectCause cause, std::string reason) {
  state_ = TransportState::Disconnected;
  pending_.push_back({.type = TransportEventType::Disconnected, .cause = cause, .reason = std::move(reason)});
}

}  // namespace service
