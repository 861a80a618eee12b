#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace service {

// The relay's stateless answer to a connection request: a cookie that the client must send back in its
// next request before the relay gives it a peer, so that a host can only take peers at an address where
// it reads the relay's answers. The cookie is a keyed hash (SipHash-2-4, with a key drawn when the
// relay starts) of the client's IPv4 address, its port and the time window; nothing is kept per request.
class ConnectCookie {
 public:
  using Key = std::array<uint8_t, 16>;

  // Seconds of one time window; a cookie is good in the window it was made in and in the next one.
  static constexpr double WINDOW = 5;

  // The answer datagram: MAGIC, the connection id of the request it answers and the cookie, both
  // big-endian. ENet begins a datagram with the receiver's peer id and two session bits, and sets the
  // session bits only once the receiver's id is known, never with the id 0xFFF of a connection
  // request; 0x3FFF thus never begins an ENet datagram, and 0xCF is no ENet command.
  static constexpr std::array<uint8_t, 4> MAGIC = {0x3F, 0xFF, 0xCF, 0x4B};
  static constexpr size_t ANSWER_SIZE = 12;
  struct Answer {
    uint32_t connectId = 0;
    uint32_t cookie = 0;
  };

  // A fresh random key from std::random_device.
  ConnectCookie();

  // The cookie for the client at `address` (as it is on the wire) and `port` at relay time `now`.
  uint32_t Make(uint32_t address, uint16_t port, double now) const;
  // Whether `cookie` was made for that client in this window or the one before.
  bool Accepts(uint32_t cookie, uint32_t address, uint16_t port, double now) const;

  static std::array<uint8_t, ANSWER_SIZE> Encode(const Answer& answer);
  // The answer in a datagram, or nothing when the datagram is not one.
  static std::optional<Answer> Decode(std::span<const uint8_t> datagram);

  // SipHash-2-4 of `message` under `key`.
  static uint64_t SipHash(const Key& key, std::span<const uint8_t> message);

 private:
  uint32_t ForWindow(uint32_t address, uint16_t port, int64_t window) const;

  Key key_;
};

}  // namespace service
