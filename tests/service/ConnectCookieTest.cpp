/*
 * Checks the cookie that a client has to return before the relay gives it a peer, with no socket
 * or real clock involved. The hash is held to known vectors, a made cookie is tried with a changed
 * address, port, time and key, and the answer that carries it goes through Encode and Decode.
 */
#include "service/ConnectCookie.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <vector>

namespace service {
namespace {

// The reference vectors of SipHash-2-4: key 00 01 .. 0f, message 00 01 .. of each length.
TEST(ConnectCookie, SipHashMatchesTheReferenceVectors) {
  struct Case {
    size_t length;
    uint64_t hash;
  };
  // SipHash reads eight-byte words and then a tail: these lengths give no input, a one-byte tail,
  // one word with an empty tail, and one word with the longest tail, seven bytes.
  const Case cases[] = {
      {0, 0x726fdb47dd0e0e31}, {1, 0x74f839c593dc67fd}, {8, 0x93f5f5799a932462}, {15, 0xa129ca6149be45e5}};
  ConnectCookie::Key key;
  std::iota(key.begin(), key.end(), uint8_t{0});
  for (const Case& c : cases) {
    std::vector<uint8_t> message(c.length);
    std::iota(message.begin(), message.end(), uint8_t{0});
    EXPECT_EQ(ConnectCookie::SipHash(key, message), c.hash) << c.length << " bytes";
  }
}

// A cookie made for one client at 12 s (in the window from 10 to 15 s).
TEST(ConnectCookie, ACookieIsGoodForItsClientInItsWindowAndTheNext) {
  constexpr uint32_t ADDRESS = 0x0100007f;
  constexpr uint16_t PORT = 40000;
  const ConnectCookie cookies;
  const uint32_t cookie = cookies.Make(ADDRESS, PORT, 12);
  struct Case {
    uint32_t address;
    uint16_t port;
    double now;
    bool accepted;
  };
  // With windows of five seconds, 10 and 12 s fall in window 2 and 19.9 s in window 3, the last
  // one accepted. 20 s opens window 4 and 9.9 s is still window 1, so both are refused.
  const Case cases[] = {
      {ADDRESS, PORT, 12, true},      {ADDRESS, PORT, 10, true},   {ADDRESS, PORT, 19.9, true},
      {ADDRESS, PORT, 20, false},     {ADDRESS, PORT, 9.9, false}, {ADDRESS, PORT + 1, 12, false},
      {ADDRESS + 1, PORT, 12, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cookies.Accepts(cookie, c.address, c.port, c.now), c.accepted)
        << c.address << ":" << c.port << " at " << c.now;
  }
  EXPECT_FALSE(ConnectCookie().Accepts(cookie, ADDRESS, PORT, 12)) << "another relay has another key";
}

TEST(ConnectCookie, TheAnswerReadsBackAndNothingElseReadsAsOne) {
  const auto answer = ConnectCookie::Encode({.connectId = 0x01020304, .cookie = 0xa0b0c0d0});
  ASSERT_EQ(answer.size(), ConnectCookie::ANSWER_SIZE);
  const std::optional<ConnectCookie::Answer> read = ConnectCookie::Decode(answer);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->connectId, 0x01020304u);
  EXPECT_EQ(read->cookie, 0xa0b0c0d0u);

  std::vector<uint8_t> bytes(answer.begin(), answer.end());
  bytes.push_back(0);
  EXPECT_FALSE(ConnectCookie::Decode(bytes)) << "too long";
  bytes.resize(ConnectCookie::ANSWER_SIZE - 1);
  EXPECT_FALSE(ConnectCookie::Decode(bytes)) << "too short";
  // Starts again from the good answer, so that its length is right and only the header byte can
  // cause the refusal.
  bytes.assign(answer.begin(), answer.end());
  bytes[1] = 0xfe;
  EXPECT_FALSE(ConnectCookie::Decode(bytes)) << "another header";
}

}  // namespace
}  // namespace service
