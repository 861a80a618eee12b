#include "service/UdpFaultProxy.h"

#include <gtest/gtest.h>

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
    const double welcomed = peers[0].Inbox().back().time;
    peers[0].Send(CreateRoom{.name = "Arena", .maxPlayers = 4, .visible = true, .open = true});
    EXPECT_TRUE(PumpUntil([&] { return peers[0].Count<Joined>() == 1; }));
    peers[1].Send(JoinRoom{.name = "Arena"});
    EXPECT_TRUE(PumpUntil([&] { return peers[0].Count<PlayerJoined>() == 1; }));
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
  std::deque<TransportPeer> peers;
  Clock::time_point start = Clock::now();
};

std::vector<int32_t> Numbers() {
  std::vector<int32_t> numbers;
  for (int32_t i = 0; i < CALLS; ++i) numbers.push_back(i);
  return numbers;
}

TEST(UdpFaultProxy, ReliableCallsArriveInOrderOverALossySlowLink) {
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
