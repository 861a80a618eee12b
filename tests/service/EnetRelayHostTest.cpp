#include <enet/enet.h>
#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "service/EchoCookies.h"
#include "service/EnetClientTransport.h"
#include "service/EnetRelayHost.h"
#include "service/Framing.h"
#include "service/TransportPeer.h"

namespace service {
namespace {

using Clock = std::chrono::steady_clock;

// The relay on 127.0.0.1 (a free port) and three ENet clients, serviced in turn from this thread.
class EnetRoom : public ::testing::Test {
 protected:
  void SetUp() override {
    relay = std::make_unique<EnetRelayHost>();
    ASSERT_TRUE(relay->Start(0, "127.0.0.1")) << relay->Error();
    ASSERT_NE(relay->Port(), 0);
    for (int i = 0; i < 3; ++i) {
      transports.push_back(std::make_unique<EnetClientTransport>(
          EnetClientSettings{.host = "127.0.0.1", .port = relay->Port(), .connectTimeout = 2}));
      peers.emplace_back(*transports.back());
    }
  }

  // Services everything until `done` holds; false after three seconds.
  template <class Done>
  bool PumpUntil(Done done) {
    auto deadline = Clock::now() + std::chrono::seconds(3);
    while (Clock::now() < deadline) {
      if (relay) relay->Service(1);
      for (TransportPeer& peer : peers) peer.Poll(0);
      if (done()) return true;
    }
    return false;
  }

  std::unique_ptr<EnetRelayHost> relay;
  std::vector<std::unique_ptr<EnetClientTransport>> transports;
  std::deque<TransportPeer> peers;
};

TEST_F(EnetRoom, ThreeClientsConnectMeetInARoomAndStream) {
  for (auto& transport : transports) transport->Connect();
  ASSERT_TRUE(PumpUntil([&] {
    for (TransportPeer& p : peers) {
      if (!p.Connected()) return false;
    }
    return true;
  }));
  const char* names[] = {"Ann", "Bob", "Cid"};
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(peers[i].Send(
        Connect{.protocolVersion = PROTOCOL_VERSION, .appVersion = "v1", .nickname = names[i]}));
  }
  ASSERT_TRUE(PumpUntil(
      [&] { return peers[0].Count<Welcome>() && peers[1].Count<Welcome>() && peers[2].Count<Welcome>(); }));

  peers[0].Send(CreateRoom{.name = "Arena", .maxPlayers = 4, .visible = true, .open = true});
  ASSERT_TRUE(PumpUntil([&] { return peers[0].Count<Joined>() == 1; }));
  peers[1].Send(JoinRoom{.name = "Arena"});
  peers[2].Send(JoinRoom{.name = "Arena"});
  ASSERT_TRUE(
      PumpUntil([&] { return peers[0].Count<PlayerJoined>() == 2 && peers[2].Count<Joined>() == 1; }));
  std::vector<PlayerInfo> players = peers[2].All<Joined>()[0].players;
  ASSERT_EQ(players.size(), 3u);
  EXPECT_EQ(players[0].nickname, "Ann");
  EXPECT_EQ(relay->Core().Stats().rooms, 1u);

  // Ann's state stream reaches the others on the unreliable channel, stamped with her actor number.
  peers[0].Send(Spawn{.viewId = VIEW_ID_BLOCK + 1, .templateName = "Player"});
  uint32_t sequence = 0;
  ASSERT_TRUE(PumpUntil([&] {
    peers[0].Send(Stream{.viewId = VIEW_ID_BLOCK + 1, .sequence = ++sequence, .data = Bytes(14, 7)});
    return !peers[1].States().empty() && !peers[2].States().empty();
  }));
  for (const Arrival& a : peers[1].Inbox()) {
    if (const StreamBatch* batch = std::get_if<StreamBatch>(&a.message)) {
      EXPECT_EQ(a.channel, Channel::Unreliable);
      for (const StreamState& s : batch->states) {
        EXPECT_EQ(s.sender.value, 1u);
        EXPECT_EQ(ViewIdOf(s), VIEW_ID_BLOCK + 1);
        EXPECT_EQ(s.data, Bytes(14, 7));
      }
    }
  }

  // Garbage is answered, not fatal.
  std::vector<uint8_t> garbage = {0x05, 0xff, 0xff, 0xff, 0xff, 0x01};
  ASSERT_TRUE(transports[2]->Send(Channel::Reliable, garbage));
  ASSERT_TRUE(PumpUntil([&] { return peers[2].Count<Dropped>() == 1; }));
  EXPECT_FALSE(peers[2].All<Dropped>()[0].disconnecting);

  // Bob leaves; the others see it.
  transports[1]->Disconnect();
  ASSERT_TRUE(PumpUntil([&] { return peers[1].Ended() && peers[0].Count<PlayerLeft>() == 1; }));
  EXPECT_EQ(peers[1].Ended()->cause, DisconnectCause::Requested);
  EXPECT_EQ(relay->Core().Stats().peers, 2u);
  EXPECT_GT(relay->Wire().bytesReceived, 0u);

  // The relay going away tells the rest.
  relay.reset();
  ASSERT_TRUE(PumpUntil([&] { return peers[0].Ended() && peers[2].Ended(); }));
  EXPECT_EQ(peers[0].Ended()->cause, DisconnectCause::ClosedByRelay);
  EXPECT_EQ(peers[2].Ended()->cause, DisconnectCause::ClosedByRelay);
}

TEST_F(EnetRoom, ConnectingWithoutARelayFailsAfterTheTimeout) {
  EnetClientTransport lonely({.host = "127.0.0.1", .port = relay->Port(), .connectTimeout = 0.2});
  relay.reset();
  TransportPeer peer(lonely);
  lonely.Connect();
  EXPECT_EQ(lonely.State(), TransportState::Connecting);
  auto deadline = Clock::now() + std::chrono::seconds(3);
  while (!peer.Ended() && Clock::now() < deadline) peer.Poll(0);
  ASSERT_TRUE(peer.Ended());
  EXPECT_EQ(peer.Ended()->cause, DisconnectCause::ConnectFailed);
  EXPECT_FALSE(peer.Connected());
}

// A raw ENet client, not bound by our transport's limits, sends one message larger than a client may:
// however large, up to what ENet lets a peer have waiting, the relay answers that it is too large and
// the connection keeps working; beyond that the connection ends with the same answer.
TEST(EnetRelayHost, AnOversizedMessageFromARawClientIsRefusedAsTooLarge) {
  EnetRelayHost relay;
  ASSERT_TRUE(relay.Start(0, "127.0.0.1")) << relay.Error();
  ENetHost* raw = enet_host_create(nullptr, 1, 2, 0, 0);
  ASSERT_NE(raw, nullptr);
  raw->intercept = &EchoCookies;
  ENetAddress address{};
  enet_address_set_host_ip(&address, "127.0.0.1");
  address.port = relay.Port();
  ENetPeer* peer = enet_host_connect(raw, &address, 2, 0);
  ASSERT_NE(peer, nullptr);
  // Services both sides until the connection is made or a datagram from the relay arrives, or two
  // seconds pass; the datagram's messages.
  auto exchange = [&]() -> std::vector<Message> {
    const auto deadline = Clock::now() + std::chrono::seconds(2);
    while (Clock::now() < deadline) {
      relay.Service(1);
      ENetEvent event;
      while (enet_host_service(raw, &event, 1) > 0) {
        if (event.type == ENET_EVENT_TYPE_CONNECT) return {};
        if (event.type != ENET_EVENT_TYPE_RECEIVE) continue;
        std::vector<Message> messages;
        for (std::span<const uint8_t> frame :
             SplitFrames({event.packet->data, event.packet->dataLength}).messages) {
          std::string error;
          if (std::optional<Message> m = Decode(frame, Direction::ToClient, error)) messages.push_back(*m);
        }
        enet_packet_destroy(event.packet);
        return messages;
      }
    }
    return {};
  };
  exchange();
  ASSERT_EQ(peer->state, ENET_PEER_STATE_CONNECTED);
  for (size_t size : {MAX_MESSAGE_SIZE + 1, size_t{12 * 1024}, size_t{60 * 1024}}) {
    std::vector<uint8_t> datagram;
    AppendFrame(datagram, std::vector<uint8_t>(size, 7));
    enet_peer_send(peer, 0, enet_packet_create(datagram.data(), datagram.size(), ENET_PACKET_FLAG_RELIABLE));
    const std::vector<Message> answer = exchange();
    ASSERT_EQ(answer.size(), 1u) << size << " bytes";
    const auto* dropped = std::get_if<Dropped>(&answer[0]);
    ASSERT_NE(dropped, nullptr) << size << " bytes";
    EXPECT_EQ(dropped->code, RefusalCode::MessageTooLarge) << size << " bytes";
  }
  // Larger than ENet takes, on a new connection: nothing after it could arrive, so the relay says why and
  // ends the connection at once.
  enet_host_destroy(raw);
  raw = enet_host_create(nullptr, 1, 2, 0, 0);
  ASSERT_NE(raw, nullptr);
  raw->intercept = &EchoCookies;
  peer = enet_host_connect(raw, &address, 2, 0);
  exchange();
  ASSERT_EQ(peer->state, ENET_PEER_STATE_CONNECTED);
  std::vector<uint8_t> huge(100 * 1024, 7);
  enet_peer_send(peer, 0, enet_packet_create(huge.data(), huge.size(), ENET_PACKET_FLAG_RELIABLE));
  const std::vector<Message> answer = exchange();
  ASSERT_EQ(answer.size(), 1u);
  const auto* dropped = std::get_if<Dropped>(&answer[0]);
  ASSERT_NE(dropped, nullptr);
  EXPECT_EQ(dropped->code, RefusalCode::MessageTooLarge);
  EXPECT_TRUE(dropped->disconnecting);
  EXPECT_EQ(dropped->reason, "message of 102400 bytes exceeds 4096");
  enet_host_destroy(raw);
}

// A player that stops reading (its client no longer answers) while another keeps sending it calls: the
// relay cuts it off once it holds more than its limit unacknowledged for it, and the room hears it left.
// Bob stops reading: he is cut off near his queue limit, and Cid, who reads, gets everything meanwhile.
TEST(EnetRelayHost, APeerThatStopsReadingIsCutOffAtItsQueueLimitWithoutHoldingUpTheOthers) {
  EnetRelayHost relay(RelaySettings{.maxQueuedBytesPerPeer = 32 * 1024});
  ASSERT_TRUE(relay.Start(0, "127.0.0.1")) << relay.Error();
  std::vector<std::unique_ptr<EnetClientTransport>> transports;
  std::deque<TransportPeer> peers;
  for (int i = 0; i < 3; ++i) {
    transports.push_back(std::make_unique<EnetClientTransport>(
        EnetClientSettings{.host = "127.0.0.1", .port = relay.Port(), .connectTimeout = 2}));
    peers.emplace_back(*transports.back());
    transports.back()->Connect();
  }
  bool readerStops = false;
  auto pumpUntil = [&](auto done) {
    const auto deadline = Clock::now() + std::chrono::seconds(3);
    while (Clock::now() < deadline) {
      relay.Service(1);
      peers[0].Poll(0);
      if (!readerStops) peers[1].Poll(0);
      peers[2].Poll(0);
      if (done()) return true;
    }
    return false;
  };
  ASSERT_TRUE(
      pumpUntil([&] { return peers[0].Connected() && peers[1].Connected() && peers[2].Connected(); }));
  const char* names[] = {"Ann", "Bob", "Cid"};
  for (int i = 0; i < 3; ++i) {
    peers[i].Send(Connect{.protocolVersion = PROTOCOL_VERSION, .appVersion = "v1", .nickname = names[i]});
  }
  ASSERT_TRUE(pumpUntil(
      [&] { return peers[0].Count<Welcome>() && peers[1].Count<Welcome>() && peers[2].Count<Welcome>(); }));
  peers[0].Send(CreateRoom{.name = "Arena", .maxPlayers = 4, .visible = true, .open = true});
  ASSERT_TRUE(pumpUntil([&] { return peers[0].Count<Joined>() == 1; }));
  peers[1].Send(JoinRoom{.name = "Arena"});
  peers[2].Send(JoinRoom{.name = "Arena"});
  peers[0].Send(Spawn{.viewId = VIEW_ID_BLOCK + 1, .templateName = "Player"});
  ASSERT_TRUE(pumpUntil([&] { return peers[1].Count<Spawned>() == 1 && peers[2].Count<Spawned>() == 1; }));

  readerStops = true;
  int sent = 0;
  ASSERT_TRUE(pumpUntil([&] {
    if (sent < 200) {
      peers[0].Send(Call{.viewId = VIEW_ID_BLOCK + 1,
                         .method = "Note",
                         .target = CallTarget::Others,
                         .targetActor = 0,
                         .args = {std::string(1000, 'x')}});
      ++sent;
    }
    return peers[0].Count<PlayerLeft>() == 1;
  })) << sent
      << " calls sent";
  ASSERT_TRUE(pumpUntil([&] { return peers[2].Count<Called>() == static_cast<size_t>(sent); }));
  EXPECT_EQ(relay.Wire().peersStalled, 1u);
  EXPECT_LT(sent, 100) << "cut off near 32 KiB, not after everything was queued";
  EXPECT_EQ(relay.Core().Stats().peers, 2u);
}

// One host opens connection after connection: it gets its share of the relay and no more, while a
// player at another address still gets in at once.
TEST(EnetRelayHost, OneAddressFloodingConnectionsTakesOnlyItsShare) {
  EnetRelayHost relay(RelaySettings{.maxPeersPerAddress = 6, .maxConnectsPerAddressPerSecond = 10});
  ASSERT_TRUE(relay.Start(0, "127.0.0.1")) << relay.Error();
  ENetAddress address{};
  enet_address_set_host_ip(&address, "127.0.0.1");
  address.port = relay.Port();
  ENetHost* flood = enet_host_create(nullptr, 40, 2, 0, 0);
  ASSERT_NE(flood, nullptr);
  flood->intercept = &EchoCookies;
  for (int i = 0; i < 40; ++i) ASSERT_NE(enet_host_connect(flood, &address, 2, 0), nullptr);
  ENetAddress elsewhere{};
  enet_address_set_host_ip(&elsewhere, "127.0.0.2");
  ENetHost* player = enet_host_create(&elsewhere, 1, 2, 0, 0);
  ASSERT_NE(player, nullptr);
  player->intercept = &EchoCookies;
  ENetPeer* playerPeer = nullptr;
  int flooded = 0;
  bool playerIn = false;
  const auto deadline = Clock::now() + std::chrono::milliseconds(1500);
  while (Clock::now() < deadline) {
    relay.Service(1);
    ENetEvent event;
    while (enet_host_service(flood, &event, 0) > 0) {
      if (event.type == ENET_EVENT_TYPE_CONNECT) ++flooded;
    }
    if (!playerPeer && Clock::now() > deadline - std::chrono::milliseconds(1000)) {
      playerPeer = enet_host_connect(player, &address, 2, 0);
    }
    while (enet_host_service(player, &event, 0) > 0) {
      if (event.type == ENET_EVENT_TYPE_CONNECT) playerIn = true;
    }
  }
  EXPECT_LE(flooded, 6);
  EXPECT_GT(flooded, 0);
  EXPECT_TRUE(playerIn) << "a player at another address gets in during the flood";
  EXPECT_GE(relay.Wire().connectsOverShare + relay.Wire().connectsOverRate, 34u);
  enet_host_destroy(player);
  enet_host_destroy(flood);
}

ENetAddress RelayAddress(const EnetRelayHost& relay) {
  ENetAddress address{};
  enet_address_set_host_ip(&address, "127.0.0.1");
  address.port = relay.Port();
  return address;
}

// The last cookie answer a raw host heard, taken by its intercept hook.
std::optional<ConnectCookie::Answer> heard;

int ENET_CALLBACK Hear(ENetHost* host, ENetEvent*) {
  heard = ConnectCookie::Decode({host->receivedData, host->receivedDataLength});
  return heard ? 1 : 0;
}

// The transport connects to the relay through its cookie round, and to a plain ENet server, such as the
// benchmark's echo server, that sends no cookie.
TEST(EnetRelayHost, TheTransportTakesTheCookieRoundAndConnectsToAPlainServerToo) {
  EnetRelayHost relay;
  ASSERT_TRUE(relay.Start(0, "127.0.0.1")) << relay.Error();
  ENetAddress local{};
  enet_address_set_host_ip(&local, "127.0.0.1");
  ENetHost* plain = enet_host_create(&local, 4, 2, 0, 0);
  ASSERT_NE(plain, nullptr);
  EnetClientTransport toRelay({.host = "127.0.0.1", .port = relay.Port(), .connectTimeout = 2});
  EnetClientTransport toPlain({.host = "127.0.0.1", .port = plain->address.port, .connectTimeout = 2});
  TransportPeer relayPeer(toRelay);
  TransportPeer plainPeer(toPlain);
  toRelay.Connect();
  toPlain.Connect();
  const auto deadline = Clock::now() + std::chrono::seconds(3);
  auto done = [&] {
    return relayPeer.Connected() && plainPeer.Connected() && relay.Core().Stats().peers == 1;
  };
  while (!done() && Clock::now() < deadline) {
    relay.Service(1);
    ENetEvent event;
    while (enet_host_service(plain, &event, 0) > 0) {
    }
    relayPeer.Poll(0);
    plainPeer.Poll(0);
  }
  EXPECT_TRUE(relayPeer.Connected());
  EXPECT_TRUE(plainPeer.Connected());
  EXPECT_EQ(relay.Wire().connectsWithoutCookie, 1u) << "the first request, answered with the cookie";
  EXPECT_EQ(relay.Core().Stats().peers, 1u);
  enet_host_destroy(plain);
}

// A host floods the relay with connection requests that never echo the cookie, as a sender of forged
// addresses would: none gets a peer, the relay answers with fewer bytes than it is sent, and a player
// at the flood's own address still gets in.
TEST(EnetRelayHost, RequestsWithoutTheCookieGetNoPeer) {
  EnetRelayHost relay;
  ASSERT_TRUE(relay.Start(0, "127.0.0.1")) << relay.Error();
  const ENetAddress address = RelayAddress(relay);
  constexpr int FLOOD = 200;
  ENetHost* flood = enet_host_create(nullptr, FLOOD, 2, 0, 0);
  ASSERT_NE(flood, nullptr);
  for (int i = 0; i < FLOOD; ++i) {
    ASSERT_NE(enet_host_connect(flood, &address, 2, 0), nullptr);
    if (i % 50 == 49) {
      enet_host_flush(flood);
      relay.Service(1);
    }
  }
  EnetClientTransport transport({.host = "127.0.0.1", .port = relay.Port(), .connectTimeout = 2});
  TransportPeer player(transport);
  transport.Connect();
  int flooded = 0;
  const auto deadline = Clock::now() + std::chrono::seconds(3);
  while (!(player.Connected() && relay.Core().Stats().peers == 1) && Clock::now() < deadline) {
    relay.Service(1);
    ENetEvent event;
    while (enet_host_service(flood, &event, 0) > 0) {
      if (event.type == ENET_EVENT_TYPE_CONNECT) ++flooded;
    }
    player.Poll(0);
  }
  EXPECT_TRUE(player.Connected());
  EXPECT_EQ(flooded, 0);
  EXPECT_EQ(relay.Core().Stats().peers, 1u);
  EXPECT_EQ(relay.PendingConnections(), 0u);
  const WireCounters wire = relay.Wire();
  EXPECT_GE(wire.connectsWithoutCookie, FLOOD + 1u);
  EXPECT_EQ(wire.connectsOverRate + wire.connectsOverShare, 0u);
  EXPECT_LT(wire.bytesSent, wire.bytesReceived);
  enet_host_destroy(flood);
}

// A cookie heard in the relay's answer to one port is answered with a new cookie, not a peer, when it
// comes from another port; from its own port it lets the client in.
TEST(EnetRelayHost, ACookieIsGoodOnlyFromThePortItWasGivenTo) {
  EnetRelayHost relay;
  ASSERT_TRUE(relay.Start(0, "127.0.0.1")) << relay.Error();
  const ENetAddress address = RelayAddress(relay);
  ENetHost* owner = enet_host_create(nullptr, 1, 2, 0, 0);
  ENetHost* thief = enet_host_create(nullptr, 1, 2, 0, 0);
  ASSERT_TRUE(owner && thief);
  owner->intercept = &Hear;
  thief->intercept = &Hear;
  // Services the relay and `client` until `done`, or two seconds.
  auto pump = [&](ENetHost* client, auto done) {
    const auto deadline = Clock::now() + std::chrono::seconds(2);
    while (!done() && Clock::now() < deadline) {
      relay.Service(1);
      ENetEvent event;
      while (enet_host_service(client, &event, 0) > 0) {
      }
    }
    return done();
  };
  heard.reset();
  ENetPeer* ownerPeer = enet_host_connect(owner, &address, 2, 0);
  ASSERT_TRUE(pump(owner, [] { return heard.has_value(); }));
  const uint32_t cookie = heard->cookie;

  heard.reset();
  enet_host_connect(thief, &address, 2, cookie);
  ASSERT_TRUE(pump(thief, [] { return heard.has_value(); }));
  EXPECT_NE(heard->cookie, cookie);
  EXPECT_EQ(relay.PendingConnections(), 0u);
  EXPECT_EQ(relay.Wire().connectsWithoutCookie, 2u);

  enet_peer_reset(ownerPeer);
  ownerPeer = enet_host_connect(owner, &address, 2, cookie);
  EXPECT_TRUE(pump(owner, [&] { return relay.Core().Stats().peers == 1; }));
  EXPECT_EQ(ownerPeer->state, ENET_PEER_STATE_CONNECTED);
  enet_host_destroy(thief);
  enet_host_destroy(owner);
}

// A client that asks with its cookie and then never acknowledges the relay's answer holds its peer slot
// for the half-open timeout only; ENet alone would keep it for half a minute.
TEST(EnetRelayHost, AHalfOpenPeerIsResetAfterItsTimeout) {
  EnetRelayHost relay(RelaySettings{.halfOpenTimeout = 0.5});
  ASSERT_TRUE(relay.Start(0, "127.0.0.1")) << relay.Error();
  const ENetAddress address = RelayAddress(relay);
  ENetHost* raw = enet_host_create(nullptr, 1, 2, 0, 0);
  ASSERT_NE(raw, nullptr);
  raw->intercept = &EchoCookies;
  ASSERT_NE(enet_host_connect(raw, &address, 2, 0), nullptr);
  auto deadline = Clock::now() + std::chrono::seconds(2);
  while (relay.PendingConnections() == 0 && Clock::now() < deadline) {
    ENetEvent event;
    enet_host_service(raw, &event, 0);
    relay.Service(1);
  }
  // The raw client is not serviced from here on, so it never acknowledges.
  ASSERT_EQ(relay.PendingConnections(), 1u);
  deadline = Clock::now() + std::chrono::seconds(3);
  while (relay.PendingConnections() > 0 && Clock::now() < deadline) relay.Service(1);
  EXPECT_EQ(relay.PendingConnections(), 0u);
  EXPECT_EQ(relay.Wire().halfOpenReset, 1u);
  EXPECT_EQ(relay.Core().Stats().peers, 0u);
  enet_host_destroy(raw);
}

TEST(EnetRelayHost, RefusesWhatItCannotServe) {
  EnetRelayHost tooMany(RelaySettings{.maxPeers = EnetRelayHost::MAX_PEERS + 1});
  EXPECT_FALSE(tooMany.Start(0, "127.0.0.1"));
  EXPECT_NE(tooMany.Error().find("1 to 4000 peers"), std::string::npos) << tooMany.Error();

  EnetRelayHost badAddress;
  EXPECT_FALSE(badAddress.Start(0, "localhost:5055"));
  EXPECT_EQ(badAddress.Error(), "\"localhost:5055\" is not an IPv4 address");

  EnetRelayHost first;
  ASSERT_TRUE(first.Start(0, "127.0.0.1"));
  EnetRelayHost second;
  EXPECT_FALSE(second.Start(first.Port(), "127.0.0.1"));
  EXPECT_NE(second.Error().find("cannot listen on UDP 127.0.0.1:"), std::string::npos) << second.Error();
}

}  // namespace
}  // namespace service
