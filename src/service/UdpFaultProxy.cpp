/*
 * Moves datagrams between two sockets through two simulated links. The listener faces the client
 * and the upstream socket is connected to the target; Pump first drains both sockets into the
 * links, then sends what the links release. Each direction counts what its link holds, raised in
 * Receive and lowered in SendDue, so both must agree on the number of copies. Both directions draw
 * from the same random state, so the order of the steps in Pump is part of what makes a seed
 * repeatable.
 */
#include "service/UdpFaultProxy.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace service {
namespace {

// Larger than any UDP datagram.
constexpr size_t RECEIVE_BUFFER = 65536;

// Returns -1 with nothing left open on failure. Receive loops until recvfrom fails, so a blocking
// socket would hang Pump there.
int OpenNonBlockingSocket() {
  const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
  if (fd < 0) return -1;
  if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL, 0) | O_NONBLOCK) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

UdpFaultProxy::UdpFaultProxy(LinkConditions conditions, uint64_t seed)
    : random_{std::mt19937_64(seed), std::mt19937_64(~seed)} {
  toTarget_.link.conditions = conditions;
  toClient_.link.conditions = conditions;
}

UdpFaultProxy::~UdpFaultProxy() {
  if (listener_ >= 0) ::close(listener_);
  if (upstream_ >= 0) ::close(upstream_);
}

bool UdpFaultProxy::Start(const std::string& host, uint16_t port) {
  addrinfo hints{};
  // Asking for IPv4 only is what makes the cast of the result to sockaddr_in valid.
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_DGRAM;
  addrinfo* found = nullptr;
  if (::getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || !found) {
    error_ = "cannot resolve " + host;
    return false;
  }
  sockaddr_in target = *reinterpret_cast<const sockaddr_in*>(found->ai_addr);
  ::freeaddrinfo(found);
  target.sin_port = htons(port);

  listener_ = OpenNonBlockingSocket();
  upstream_ = OpenNonBlockingSocket();
  sockaddr_in local{};
  local.sin_family = AF_INET;
  local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof(local);
  // The local port is still 0, so bind picks a free one and getsockname writes it back into the
  // same struct. Connecting the upstream socket lets send go without an address and limits what it
  // receives to the target.
  if (listener_ < 0 || upstream_ < 0 ||
      ::bind(listener_, reinterpret_cast<sockaddr*>(&local), sizeof(local)) != 0 ||
      ::getsockname(listener_, reinterpret_cast<sockaddr*>(&local), &length) != 0 ||
      ::connect(upstream_, reinterpret_cast<const sockaddr*>(&target), sizeof(target)) != 0) {
    error_ = std::string("cannot open the proxy's sockets: ") + std::strerror(errno);
    return false;
  }
  // Set last, because Pump takes a nonzero port as the sign that Start succeeded.
  port_ = ntohs(local.sin_port);
  return true;
}

void UdpFaultProxy::Pump(double now) {
  if (port_ == 0) return;
  Receive(listener_, toTarget_, true, now);
  Receive(upstream_, toClient_, false, now);
  SendDue(toTarget_, false, now);
  SendDue(toClient_, true, now);
}

void UdpFaultProxy::Receive(int socket, Direction& direction, bool fromClient, double now) {
  std::vector<uint8_t> buffer(RECEIVE_BUFFER);
  for (;;) {
    sockaddr_in from{};
    socklen_t length = sizeof(from);
    const ssize_t size =
        ::recvfrom(socket, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&from), &length);
    // Nothing more waits (or the target is not there yet: its refusals show up here).
    if (size < 0) return;
    if (fromClient) {
      // Port 0 means no client yet; the first sender is kept for the life of the proxy.
      if (clientPort_ == 0) {
        clientAddress_ = from.sin_addr.s_addr;
        clientPort_ = from.sin_port;
      }
      if (from.sin_addr.s_addr != clientAddress_ || from.sin_port != clientPort_) {
        ++counters_.dropped;
        continue;
      }
    }
    const size_t bytes = static_cast<size_t>(size);
    if (direction.datagrams >= MAX_QUEUED_DATAGRAMS || direction.bytes + bytes > MAX_QUEUED_BYTES) {
      ++counters_.dropped;
      continue;
    }
    LoopbackLink& link = direction.link;
    const uint64_t lost = link.lost, duplicated = link.duplicated;
    link.Send({.kind = LoopbackPacket::Kind::Data,
               .channel = Channel::Unreliable,
               .bytes = std::vector<uint8_t>(buffer.begin(), buffer.begin() + size)},
              now, random_);
    // The link tells what it did only through its counters: a clean send holds 1 copy, a lost one
    // 1 + 0 - 1 = 0, a duplicated one 1 + 1 - 0 = 2.
    const size_t copies = 1 + (link.duplicated - duplicated) - (link.lost - lost);
    direction.datagrams += copies;
    direction.bytes += copies * bytes;
    counters_.dropped += link.lost - lost;
    counters_.duplicated += link.duplicated - duplicated;
  }
}

void UdpFaultProxy::SendDue(Direction& direction, bool toClient, double now) {
  for (const LoopbackPacket& packet : direction.link.TakeDue(now)) {
    --direction.datagrams;
    direction.bytes -= packet.bytes.size();
    ssize_t sent = -1;
    if (toClient) {
      sockaddr_in client{};
      client.sin_family = AF_INET;
      // Address and port were stored as recvfrom gave them, already in network order, so neither
      // is converted.
      client.sin_addr.s_addr = clientAddress_;
      client.sin_port = clientPort_;
      sent = ::sendto(listener_, packet.bytes.data(), packet.bytes.size(), 0,
                      reinterpret_cast<const sockaddr*>(&client), sizeof(client));
    } else {
      sent = ::send(upstream_, packet.bytes.data(), packet.bytes.size(), 0);
    }
    if (sent < 0) {
      ++counters_.dropped;
    } else {
      ++counters_.forwarded;
    }
  }
}

}  // namespace service
