/*
 * Checks a UDP fault proxy on loopback at two levels. The first tests put plain sockets on both
 * sides and give the proxy a fixed time, so its counters can be worked out exactly. The later ones
 * place it between an ENet client and a relay in real time, and check what must hold whichever
 * datagrams are lost. Everything shares one thread: a datagram moves on only when the proxy is
 * pumped and the relay and peers are serviced, so waits keep all of them turning.
 */
#include "service/UdpFaultProxy.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "service/EnetClientTransport.h"
#include "service/EnetRelayHost.h"
#include "service/TransportPeer.h"

namespace service {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int CALLS = 20;

// The relay on 127.0.0.1 with two ENet clients: Ann reaches it through a fault proxy, Bob directly.
// Everything is serviced in turn from this thread.
class ProxiedRoom {
 public:
  explicit ProxiedRoom(LinkConditions conditions) : proxy(conditions, 7) {
    // The order matters, since each start yields a port the next step needs. Port 0 lets the
    // system choose the relay's, the proxy takes that as its target, and Ann is given the proxy's
    // port where Bob gets the relay's.
    EXPECT_TRUE(relay.Start(0, "127.0.0.1")) << relay.Error();
    EXPECT_TRUE(proxy.Start("127.0.0.1", relay.Port())) << proxy.Error();
    EXPECT_NE(proxy.Port(), 0);
    annTransport = std::make_unique<EnetClientTransport>(
        EnetClientSettings{.host = "127.0.0.1", .port = proxy.Port(), .connectTimeout = 5});
    bobTransport = std::make_unique<EnetClientTransport>(
        EnetClientSettings{.host = "127.0.0.1", .port = relay.Port(), .connectTimeout = 5});
    peers.emplace_back(*annTransport);
    peers.emplace_back(*bobTransport);
  }

  double Now() const { return std::chrono::duration<double>(Clock::now() - start).count(); }

  // Services everything until `done` holds; false after ten seconds.
  template <class Done>
  bool PumpUntil(Done done) {
    // The proxy and the peers are handed real seconds, so a latency of 0.05 really takes that
    // long. `done` is tested after a full round, so one round runs even if it already holds.
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < deadline) {
      relay.Service(1);
      proxy.Pump(Now());
      for (TransportPeer& peer : peers) peer.Poll(Now());
      if (done()) return true;
    }
    return false;
  }

  // Both connect and say who they are, Ann creates a room and Bob joins it with a view of his own.
  // The seconds Ann waited for her welcome.
  double MeetInARoom() {
    annTransport->Connect();
    bobTransport->Connect();
    EXPECT_TRUE(PumpUntil([&] { return peers[0].Connected() && peers[1].Connected(); }));
    const double asked = Now();
    peers[0].Send(Connect{.protocolVersion = PROTOCOL_VERSION, .appVersion = "v1", .nickname = "Ann"});
    peers[1].Send(Connect{.protocolVersion = PROTOCOL_VERSION, .appVersion = "v1", .nickname = "Bob"});
    EXPECT_TRUE(PumpUntil([&] { return peers[0].Count<Welcome>() && peers[1].Count<Welcome>(); }));
    // back() is whatever Ann received last, so it is read before she asks for a room and more
    // messages arrive.
    const double welcomed = peers[0].Inbox().back().time;
    peers[0].Send(CreateRoom{.name = "Arena", .maxPlayers = 4, .visible = true, .open = true});
    EXPECT_TRUE(PumpUntil([&] { return peers[0].Count<Joined>() == 1; }));
    peers[1].Send(JoinRoom{.name = "Arena"});
    EXPECT_TRUE(PumpUntil([&] { return peers[0].Count<PlayerJoined>() == 1; }));
    // Bob is the second to enter, so he is actor 2 and takes an id from that actor's block.
    // Waiting for Spawned means Ann knows the view before his calls name it.
    peers[1].Send(Spawn{.viewId = 2 * VIEW_ID_BLOCK + 1, .templateName = "Player"});
    EXPECT_TRUE(PumpUntil([&] { return peers[0].Count<Spawned>() == 1; }));
    return welcomed - asked;
  }

  // Bob's reliable calls 0 to CALLS - 1 as Ann received them.
  std::vector<int32_t> CallsFromBob() {
    for (int32_t i = 0; i < CALLS; ++i) {
      peers[1].Send(Call{.viewId = 2 * VIEW_ID_BLOCK + 1,
                         .method = "Count",
                         .target = CallTarget::Others,
                         .targetActor = 0,
                         .args = {i}});
    }
    EXPECT_TRUE(PumpUntil([&] { return peers[0].Count<Called>() == CALLS; }));
    std::vector<int32_t> numbers;
    for (const Called& call : peers[0].All<Called>()) numbers.push_back(std::get<int32_t>(call.args.at(0)));
    return numbers;
  }

  EnetRelayHost relay;
  UdpFaultProxy proxy;
  std::unique_ptr<EnetClientTransport> annTransport, bobTransport;
  // Each peer holds a reference to its transport, so the peers are declared after the transports
  // and destroyed before them.
  std::deque<TransportPeer> peers;
  Clock::time_point start = Clock::now();
};

// A plain UDP socket on 127.0.0.1 (a free port), closed with it.
class Socket {
 public:
  Socket() : fd_(::socket(AF_INET, SOCK_DGRAM, 0)) {
    sockaddr_in local = Address(0);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof(local));
    socklen_t length = sizeof(local);
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&local), &length);
    port_ = ntohs(local.sin_port);
  }
  ~Socket() { ::close(fd_); }
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;

  uint16_t Port() const { return port_; }
  void SendTo(uint16_t port, uint8_t byte) {
    const sockaddr_in to = Address(port);
    ::sendto(fd_, &byte, 1, 0, reinterpret_cast<const sockaddr*>(&to), sizeof(to));
  }
  // The bytes of every one-byte datagram waiting, and the port of the last sender.
  std::vector<uint8_t> ReceiveAll(uint16_t* from = nullptr) {
    std::vector<uint8_t> bytes;
    uint8_t byte = 0;
    sockaddr_in sender{};
    socklen_t length = sizeof(sender);
    // MSG_DONTWAIT makes recvfrom return -1 once nothing is waiting, which ends the loop instead
    // of blocking the thread that pumps the proxy.
    while (::recvfrom(fd_, &byte, 1, MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&sender), &length) == 1) {
      bytes.push_back(byte);
      if (from) *from = ntohs(sender.sin_port);
    }
    return bytes;
  }

 private:
  static sockaddr_in Address(uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    return address;
  }

  int fd_;
  uint16_t port_ = 0;
};

TEST(UdpFaultProxy, DuplicatesBothWaysAndIgnoresStrangers) {
  Socket client, target, stranger;
  UdpFaultProxy proxy({.duplicate = 1}, 3);
  ASSERT_TRUE(proxy.Start("127.0.0.1", target.Port())) << proxy.Error();
  client.SendTo(proxy.Port(), 1);
  client.SendTo(proxy.Port(), 2);
  // Each datagram goes on twice: 4 forwarded, 2 of them duplicates. This pump also lets the proxy
  // meet `client` before the stranger sends.
  proxy.Pump(0);
  stranger.SendTo(proxy.Port(), 9);
  uint16_t from = 0;
  std::vector<uint8_t> atTarget = target.ReceiveAll(&from);
  std::sort(atTarget.begin(), atTarget.end());
  EXPECT_EQ(atTarget, (std::vector<uint8_t>{1, 1, 2, 2}));
  // `from` is the proxy's port as the target sees it, so this reply takes the way back. The next
  // pump handles it together with the stranger's 9.
  target.SendTo(from, 5);
  proxy.Pump(0);
  EXPECT_EQ(client.ReceiveAll(), (std::vector<uint8_t>{5, 5}));
  EXPECT_EQ(target.ReceiveAll(), std::vector<uint8_t>{});
  // 4 datagrams to the target and 2 to the client make 6; 1, 2 and 5 each gained a copy, which
  // makes 3; the stranger's 9 is the one drop.
  EXPECT_EQ(proxy.Counters().forwarded, 6u);
  EXPECT_EQ(proxy.Counters().duplicated, 3u);
  EXPECT_EQ(proxy.Counters().dropped, 1u);
}

TEST(UdpFaultProxy, HoldsAtMostItsLimitAndDropsTheRest) {
  Socket client, target;
  UdpFaultProxy proxy({.latency = 1000, .duplicate = 1}, 3);
  ASSERT_TRUE(proxy.Start("127.0.0.1", target.Port())) << proxy.Error();
  // Each datagram is held twice: half the limit fits.
  const size_t sent = UdpFaultProxy::MAX_QUEUED_DATAGRAMS / 2 + 20;
  for (size_t i = 0; i < sent; ++i) {
    client.SendTo(proxy.Port(), 1);
    // Often enough that the socket's own buffer never fills.
    if (i % 50 == 0) proxy.Pump(0);
  }
  proxy.Pump(0);
  // Half the limit enters with its copies and fills the queue, and the last 20 find no room; each
  // counts as one drop and not as a duplicate. Time stays at 0, short of the latency of 1000, so
  // nothing is forwarded.
  EXPECT_EQ(proxy.Counters().duplicated, UdpFaultProxy::MAX_QUEUED_DATAGRAMS / 2);
  EXPECT_EQ(proxy.Counters().dropped, 20u);
  EXPECT_EQ(proxy.Counters().forwarded, 0u);
}

std::vector<int32_t> Numbers() {
  std::vector<int32_t> numbers;
  for (int32_t i = 0; i < CALLS; ++i) numbers.push_back(i);
  return numbers;
}

TEST(UdpFaultProxy, ReliableCallsArriveInOrderOverALossySlowLink) {
  // Connect and Welcome each wait 0.05, which gives the 0.1 below. Resending after a loss only
  // adds to it, so the check has no upper bound.
  ProxiedRoom room({.latency = 0.05, .loss = 0.25});
  // The welcome crossed the link twice.
  EXPECT_GE(room.MeetInARoom(), 0.1);
  EXPECT_EQ(room.CallsFromBob(), Numbers());
  EXPECT_GT(room.proxy.Counters().dropped, 0u);
  EXPECT_GT(room.proxy.Counters().forwarded, 0u);
  EXPECT_TRUE(room.peers[0].Connected());
}

TEST(UdpFaultProxy, AGoodLinkPassesEverythingThrough) {
  ProxiedRoom room({});
  room.MeetInARoom();
  EXPECT_EQ(room.CallsFromBob(), Numbers());
  EXPECT_GT(room.proxy.Counters().forwarded, 0u);
  EXPECT_EQ(room.proxy.Counters().dropped, 0u);
  EXPECT_EQ(room.proxy.Counters().duplicated, 0u);
}

}  // namespace
}  // namespace service
