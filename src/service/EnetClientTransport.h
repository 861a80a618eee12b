#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "service/ClientTransport.h"

namespace service {

struct EnetClientSettings {
  // The relay's host name or IPv4 address, and its UDP port.
  std::string host = "127.0.0.1";
  uint16_t port = 5055;
  // Seconds the relay has to answer a connection attempt or a disconnect.
  double connectTimeout = 5;

  // The relay at "HOST:PORT" (a port from 1 to 65535); nullopt when the text is not such an address.
  static std::optional<EnetClientSettings> FromAddress(std::string_view address);
};

// A ClientTransport over UDP with ENet: the reliable channel is an ENet reliable ordered channel, the
// unreliable one an ENet unreliable sequenced channel. Poll's clock is not used: ENet keeps its own.
// When the relay answers the connection request with a ConnectCookie, the transport asks again with
// the cookie, within the same connect timeout; a server that sends no cookie is connected to at once.
class EnetClientTransport final : public ClientTransport {
 public:
  explicit EnetClientTransport(EnetClientSettings settings);
  ~EnetClientTransport() override;
  EnetClientTransport(const EnetClientTransport&) = delete;
  EnetClientTransport& operator=(const EnetClientTransport&) = delete;

  void Connect() override;
  bool Send(Channel channel, std::span<const uint8_t> datagram) override;
  std::vector<TransportEvent> Poll(double now) override;
  void Disconnect() override;
  TransportState State() const override { return state_; }

  // UDP payloads, and their datagrams, received since Connect (ENet's own traffic included).
  uint64_t ReceivedBytes() const;
  uint64_t ReceivedDatagrams() const;

 private:
  struct Enet;

  // Replaces the pending connection request with one that carries the relay's cookie.
  void AskAgainWithCookie();
  // Reports the end of the connection or of the attempt to make one.
  void End(DisconnectCause cause, std::string reason);
  std::string Address() const;

  EnetClientSettings settings_;
  std::unique_ptr<Enet> enet_;
  TransportState state_ = TransportState::Disconnected;
  std::vector<TransportEvent> pending_;
};

}  // namespace service
