/*
 * Takes clients through the life of a connection against a simulated relay: a refused login, the
 * walk through lobby and room and back, calls made in the wrong state, and a client cut off for
 * sending too much. A request's return value says only whether the client accepted it locally; the
 * relay's verdict comes later, as an event or a state change. That is why requests are followed by
 * RunUntil before their outcome is checked.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "service/client/NetworkClient.h"
#include "support/Simulation.h"

namespace service {
namespace {

using ::testing::HasSubstr;

TEST(ClientConnection, AWrongApplicationVersionIsRefusedWithAReason) {
  sim::Simulation sim({.clients = 1});
  NetworkClient& client = sim.Client(0);
  std::optional<NetFailure> failed;
  bool connected = false;
  auto onFailed = client.ConnectionFailed.Subscribe([&](const NetFailure& f) { failed = f; });
  auto onConnected = client.Connected.Subscribe([&] { connected = true; });

  // Connect succeeds here even with the wrong version, because the version is compared at the
  // relay. The refusal can only show up once the simulation runs.
  ASSERT_TRUE(client.Connect(sim.Link(0), "v0", "Ann"));
  EXPECT_EQ(client.State(), ClientState::Connecting);
  ASSERT_TRUE(sim.RunUntil([&] { return failed.has_value(); }, 2));

  EXPECT_FALSE(connected);
  EXPECT_EQ(failed->code, RefusalCode::VersionMismatch);
  EXPECT_THAT(failed->reason, HasSubstr("\"v0\" does not match the relay's \"v1\""));
  EXPECT_EQ(client.State(), ClientState::Disconnected);
}

TEST(ClientConnection, StatesFromConnectingToARoomAndBack) {
  sim::Simulation sim({.clients = 1});
  NetworkClient& client = sim.Client(0);
  std::vector<ClientState> seen;
  // Reads the state inside the handler, so the test also checks that the client has changed state
  // before it raises the event.
  auto record = [&] { seen.push_back(client.State()); };
  auto a = client.Connected.Subscribe(record);
  auto b = client.JoinedLobby.Subscribe(record);
  auto c = client.JoinedRoom.Subscribe(record);
  auto d = client.LeftRoom.Subscribe([&](bool) { record(); });

  ASSERT_TRUE(sim.Connect(0, "Ann"));
  ASSERT_TRUE(client.JoinLobby());
  ASSERT_TRUE(sim.RunUntil([&] { return client.State() == ClientState::InLobby; }));
  ASSERT_TRUE(sim.CreateRoom(0, "Game1"));
  EXPECT_EQ(client.LocalActor(), 1);
  EXPECT_TRUE(client.IsMasterClient());
  ASSERT_EQ(client.Players().size(), 1u);
  EXPECT_EQ(client.Players()[0].nickname, "Ann");
  ASSERT_TRUE(client.LeaveRoom());
  ASSERT_TRUE(sim.RunUntil([&] { return !client.InRoom(); }));

  // One entry per event. Leaving the room ends in ConnectedToMaster and not in InLobby, even
  // though the client was in the lobby before it created the room.
  EXPECT_EQ(seen, (std::vector<ClientState>{ClientState::ConnectedToMaster, ClientState::InLobby,
                                            ClientState::InRoom, ClientState::ConnectedToMaster}));
  EXPECT_EQ(client.LocalActor(), 0);
  EXPECT_EQ(client.CurrentRoom(), nullptr);

  client.Disconnect();
  // Disconnecting lasts until the simulation runs; the peer count below then confirms that the
  // relay has let go of the client too.
  EXPECT_EQ(client.State(), ClientState::Disconnecting);
  ASSERT_TRUE(sim.RunUntil([&] { return client.State() == ClientState::Disconnected; }));
  EXPECT_EQ(sim.Network().Core().Stats().peers, 0u);
}

TEST(ClientConnection, OperationsOutOfTurnAreRefusedHere) {
  sim::Simulation sim({.clients = 1});
  NetworkClient& client = sim.Client(0);
  EXPECT_FALSE(client.JoinLobby());
  EXPECT_FALSE(client.CreateRoom("Game1", {}));
  EXPECT_FALSE(client.LeaveRoom());
  EXPECT_FALSE(client.Kick(2));
  ASSERT_TRUE(sim.Connect(0));
  // From here the client is connected but in no room, so a second Connect and a room property
  // change both fail.
  EXPECT_FALSE(client.Connect(sim.Link(0), "v1", "again"));
  EXPECT_FALSE(client.SetRoomProperties({{"st", Value(std::string("1.5"))}}));
}

TEST(ClientConnection, AFloodingClientLosesItsConnectionAndIsToldWhy) {
  sim::SimulationOptions options{.clients = 2};
  options.relay.maxMessagesPerSecond = 20;
  sim::Simulation sim(options);
  ASSERT_TRUE(sim.AllInRoom());
  std::optional<NetFailure> lost;
  auto onLost = sim.Client(1).ConnectionLost.Subscribe([&](const NetFailure& f) { lost = f; });
  std::optional<PlayerInfo> left;
  auto onLeft = sim.Client(0).PlayerLeft.Subscribe([&](const PlayerInfo& p) { left = p; });

  // No simulated time passes inside this loop, so all 30 messages fall within one second and
  // exceed the limit of 20.
  for (int i = 0; i < 30; ++i) sim.Client(1).SetNickname("Bob" + std::to_string(i));
  // Waits for both events, since they arrive at different clients and their order isn't fixed.
  ASSERT_TRUE(sim.RunUntil([&] { return lost.has_value() && left.has_value(); }, 2));

  EXPECT_EQ(lost->code, RefusalCode::RateLimited);
  EXPECT_THAT(lost->reason, HasSubstr("more than 20 messages in one second"));
  EXPECT_EQ(sim.Client(1).State(), ClientState::Disconnected);
  EXPECT_EQ(left->actor, 2);
  EXPECT_TRUE(sim.Client(0).InRoom());
}

}  // namespace
}  // namespace service
