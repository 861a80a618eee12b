/*
 * Makes and checks the relay's connection cookies and packs them into answer datagrams. Make and
 * Accepts both go through ForWindow, which hashes the client's address, port and window number
 * under this object's key, so a cookie is checked by computing it again. Encode and Decode only
 * move the fields to and from bytes and need no key.
 */
#include "service/ConnectCookie.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace service {

// `count` is 0 to 8; the bytes beyond it read as zero, which SipHash needs for its last word.
static uint64_t ReadLittle64(const uint8_t* bytes, size_t count = 8) {
  uint64_t value = 0;
  for (size_t i = 0; i < count; ++i) value |= uint64_t{bytes[i]} << (8 * i);
  return value;
}

static uint32_t ReadBig32(const uint8_t* bytes) {
  return uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 | bytes[3];
}

static void WriteBig32(uint8_t* bytes, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<uint8_t>(value >> (24 - 8 * i));
}

ConnectCookie::ConnectCookie() {
  std::random_device random;
  for (size_t i = 0; i < key_.size(); i += 4) WriteBig32(&key_[i], random());
}

uint32_t ConnectCookie::Make(uint32_t address, uint16_t port, double now) const {
  return ForWindow(address, port, static_cast<int64_t>(std::floor(now / WINDOW)));
}

bool ConnectCookie::Accepts(uint32_t cookie, uint32_t address, uint16_t port, double now) const {
  const auto window = static_cast<int64_t>(std::floor(now / WINDOW));
  // A cookie made at 12 s belongs to window 2 and passes in windows 2 and 3, so until just before
  // 20 s.
  return cookie == ForWindow(address, port, window) || cookie == ForWindow(address, port, window - 1);
}

uint32_t ConnectCookie::ForWindow(uint32_t address, uint16_t port, int64_t window) const {
  std::array<uint8_t, 14> message{};
  WriteBig32(&message[0], address);
  message[4] = static_cast<uint8_t>(port >> 8);
  message[5] = static_cast<uint8_t>(port);
  // High half first: bytes 6 to 13 form one big-endian 64-bit window number.
  WriteBig32(&message[6], static_cast<uint32_t>(static_cast<uint64_t>(window) >> 32));
  WriteBig32(&message[10], static_cast<uint32_t>(window));
  return static_cast<uint32_t>(SipHash(key_, message));
}

std::array<uint8_t, ConnectCookie::ANSWER_SIZE> ConnectCookie::Encode(const Answer& answer) {
  std::array<uint8_t, ANSWER_SIZE> datagram{};
  std::copy(MAGIC.begin(), MAGIC.end(), datagram.begin());
  WriteBig32(&datagram[4], answer.connectId);
  WriteBig32(&datagram[8], answer.cookie);
  return datagram;
}

std::optional<ConnectCookie::Answer> ConnectCookie::Decode(std::span<const uint8_t> datagram) {
  // The size is tested first because the comparison reads four bytes and the fields below reach up
  // to byte 11.
  if (datagram.size() != ANSWER_SIZE || !std::equal(MAGIC.begin(), MAGIC.end(), datagram.begin())) {
    return std::nullopt;
  }
  return Answer{.connectId = ReadBig32(&datagram[4]), .cookie = ReadBig32(&datagram[8])};
}

uint64_t ConnectCookie::SipHash(const Key& key, std::span<const uint8_t> message) {
  const uint64_t k0 = ReadLittle64(key.data());
  const uint64_t k1 = ReadLittle64(key.data() + 8);
  uint64_t v0 = 0x736f6d6570736575 ^ k0;
  uint64_t v1 = 0x646f72616e646f6d ^ k1;
  uint64_t v2 = 0x6c7967656e657261 ^ k0;
  uint64_t v3 = 0x7465646279746573 ^ k1;
  auto rotate = [](uint64_t x, int bits) { return x << bits | x >> (64 - bits); };
  auto rounds = [&](int count) {
    for (int i = 0; i < count; ++i) {
      v0 += v1;
      v1 = rotate(v1, 13) ^ v0;
      v0 = rotate(v0, 32);
      v2 += v3;
      v3 = rotate(v3, 16) ^ v2;
      v0 += v3;
      v3 = rotate(v3, 21) ^ v0;
      v2 += v1;
      v1 = rotate(v1, 17) ^ v2;
      v2 = rotate(v2, 32);
    }
  };
  auto compress = [&](uint64_t word) {
    v3 ^= word;
    rounds(2);
    v0 ^= word;
  };
  const size_t whole = message.size() / 8 * 8;
  for (size_t i = 0; i < whole; i += 8) compress(ReadLittle64(&message[i]));
  // The last word holds the 0 to 7 bytes left over and, in its top byte, the message length modulo
  // 256. ForWindow's 14 bytes give one whole word, then 6 bytes with the 14 above them.
  compress(ReadLittle64(message.data() + whole, message.size() - whole) | uint64_t{message.size()} << 56);
  v2 ^= 0xff;
  rounds(4);
  return v0 ^ v1 ^ v2 ^ v3;
}

}  // namespace service
