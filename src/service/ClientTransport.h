#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "service/Protocol.h"

namespace service {

// Largest datagram either side puts on a transport. A client message is at most MAX_MESSAGE_SIZE (the
// relay refuses bigger ones with a reason), but the relay's own largest message, a Joined for a full room
// with its properties, is up to about 5.5 KiB, and ENet applies one packet limit to both directions.
inline constexpr size_t MAX_DATAGRAM_SIZE = 2 * MAX_MESSAGE_SIZE;

enum class TransportState : uint8_t { Disconnected, Connecting, Connected, Disconnecting };

enum class DisconnectCause : uint8_t {
  Requested,      // this side called Disconnect
  ConnectFailed,  // the relay could not be reached
  ClosedByRelay,  // the relay ended the connection (its last datagrams arrived first)
  Lost,           // the relay stopped answering
};

enum class TransportEventType : uint8_t { Connected, Received, Disconnected };

struct TransportEvent {
  TransportEventType type = TransportEventType::Received;
  // Received: one datagram (one or more frames, see Framing.h) and the channel it came on.
  Channel channel = Channel::Reliable;
  std::vector<uint8_t> bytes{};
  // Disconnected: why, and a line for the log.
  DisconnectCause cause = DisconnectCause::Requested;
  std::string reason{};
};

// What a game client uses to talk to a relay. Connect starts connecting; Poll reports, in order, that
// the connection is up, the datagrams that arrived and that it ended. Every Connect is answered by exactly
// one Disconnected event, after a Connected event if the connection came up. Nothing is delivered after
// Disconnect is called.
//
// The reliable channel is ordered and never loses or repeats a datagram. The unreliable one may lose,
// repeat or reorder datagrams (ENet's sequenced channel only loses them, the loopback network does all
// three): whoever reads it keeps its own sequence numbers.
class ClientTransport {
 public:
  virtual ~ClientTransport() = default;

  // Does nothing unless Disconnected.
  virtual void Connect() = 0;
  // Queues one datagram; false (and nothing sent) unless Connected or when it is larger than
  // MAX_DATAGRAM_SIZE.
  virtual bool Send(Channel channel, std::span<const uint8_t> datagram) = 0;
  // Everything that happened up to `now`, the caller's clock in seconds.
  virtual std::vector<TransportEvent> Poll(double now) = 0;
  // Ends the connection after what was sent so far; Poll reports Disconnected when it is closed.
  virtual void Disconnect() = 0;
  virtual TransportState State() const = 0;
};

}  // namespace service
