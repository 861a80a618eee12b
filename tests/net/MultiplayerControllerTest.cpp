/*
 * Checks how the connection controller picks, creates, joins and leaves rooms, mostly with one to
 * four simulated clients on one relay. Clients act in turn and the simulation runs until a state
 * is reached or a set time has passed, so the order of calls in a test is the order in which rooms
 * come into being. Mode, map, version and password are set on the controller before the call that
 * uses them. The remaining tests cover the fixed rules, which need no connection, and servers to
 * which no connection can start.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/TeamID.h"
#include "engine/GameObject.h"
#include "net/GameSim.h"
#include "net/MultiplayerController.h"
#include "service/Value.h"
#include "service/client/NetworkClient.h"

namespace nettest {
namespace {

using core::GameMode;
using net::MultiplayerController;

TEST(MultiplayerRules, MaxPlayersPerMode) {
  const std::pair<GameMode, int> cases[] = {
      {GameMode::PvP, 10},
      {GameMode::TeamFight, 10},
      {GameMode::Sandbox, 10},
      {GameMode::ZombieSurvival, 10},
      {GameMode::CaptureFlag, 10},
      {GameMode::BattleRoyalePvP, 1},
      {GameMode::BattleRoyaleTeams, 14},
  };
  // The mode is printed as a number because a scoped enum has no stream output of its own.
  for (const auto& [mode, players] : cases) {
    EXPECT_EQ(MultiplayerController::MaxPlayersCountPerMode(mode), players) << static_cast<int>(mode);
  }
}

TEST(MultiplayerRules, ByteRoomPropertiesAreReadThroughTheirText) {
  struct Case {
    service::Value value;
    std::optional<uint8_t> read;
  };
  // Numbers and numeric text are both read as long as they fit a byte: 255 is the last that does
  // and 256 gives nothing. A sign, a letter or a float gives nothing either.
  const Case cases[] = {
      {uint8_t{7}, 7},
      {std::string("11"), 11},
      {int32_t{255}, 255},
      {int32_t{256}, std::nullopt},
      {std::string("x"), std::nullopt},
      {std::string("-1"), std::nullopt},
      {1.0f, std::nullopt},
  };
  for (const Case& c : cases) {
    service::PropertyTable table;
    table.Set("mp", c.value);
    EXPECT_EQ(MultiplayerController::ReadByteProperty(table, "mp"), c.read);
  }
  // A key that is absent gives the same empty result as one that cannot be read.
  EXPECT_EQ(MultiplayerController::ReadByteProperty({}, "mp"), std::nullopt);
}

TEST(MultiplayerController, TheMenuHoldsOneControllerThatSurvivesSceneLoads) {
  GameSim game(1);
  MultiplayerController* first = MultiplayerController::instance(game.World(0));
  ASSERT_NE(first, nullptr);
  game.World(0).LoadScene("MainMenu");
  game.sim.Step();
  game.sim.Step();
  EXPECT_EQ(MultiplayerController::instance(game.World(0)), first);
  // The pointer check alone would miss a second controller living beside the first.
  EXPECT_EQ(game.World(0).FindObjectsOfType<MultiplayerController>().size(), 1u);
}

// The number of rooms is what the clients should be spread over after each has played in turn.
struct QuickPlayCase {
  GameMode mode;
  size_t clients;
  size_t rooms;
};

class QuickPlay : public ::testing::TestWithParam<QuickPlayCase> {};

TEST_P(QuickPlay, PutsTheClientsInRoomsOfTheMode) {
  const QuickPlayCase c = GetParam();
  GameSim game(c.clients);
  std::set<std::string> rooms;
  for (size_t i = 0; i < c.clients; ++i) {
    // Returns once client i is in its room, so that room already exists when the next client looks
    // for one.
    ASSERT_TRUE(game.QuickPlay(i, c.mode));
    const service::NetRoom& room = *game.Client(i).CurrentRoom();
    rooms.insert(room.name);
    // A value not held as a byte is compared as 255 and so never dereferenced when empty.
    EXPECT_EQ(room.properties.Find("md")->As<uint8_t>() ? *room.properties.Find("md")->As<uint8_t>() : 255,
              static_cast<uint8_t>(c.mode));
    EXPECT_EQ(room.maxPlayers, MultiplayerController::MaxPlayersCountPerMode(c.mode));
    EXPECT_EQ(room.lobbyKeys, (service::StringList{"st", "md", "mp", "ps"}));
    EXPECT_EQ(game.Connection(i).status(), "JoinedRoom ");
  }
  // The set keeps each name once. Three clients in rooms for one give 3 names; three in rooms for
  // ten give 1.
  EXPECT_EQ(rooms.size(), c.rooms);
}

INSTANTIATE_TEST_SUITE_P(Modes, QuickPlay,
                         ::testing::Values(QuickPlayCase{GameMode::TeamFight, 4, 1},
                                           QuickPlayCase{GameMode::PvP, 3, 1},
                                           QuickPlayCase{GameMode::BattleRoyaleTeams, 3, 1},
                                           // Every battle-royale room is made for one and is full.
                                           QuickPlayCase{GameMode::BattleRoyalePvP, 3, 3}));

TEST(MultiplayerController, RandomJoinSkipsPasswordRoomsAndOtherModesAndIgnoresTheMap) {
  GameSim game(4);
  // The assertions inside return from the lambda only, so a failed step does not end the test by
  // itself.
  const auto create = [&](size_t i, GameMode mode, data::MapID map, const std::string& name,
                          const std::string& password) {
    MultiplayerController::gameType(game.World(i)) = mode;
    game.Connection(i).selectedMapID = map;
    game.Connection(i).ConnectToService();
    // The room is created only once the client is in the lobby.
    ASSERT_TRUE(game.sim.RunUntil([&] { return game.Client(i).State() == service::ClientState::InLobby; }));
    game.Connection(i).CreateRoom(name, 10, password);
    ASSERT_TRUE(game.InMatchScene(i));
  };
  // Client 3 finds three rooms: one of its mode but with a password, one of another mode, and one
  // that fits. Only "Open" may be chosen.
  create(0, GameMode::TeamFight, data::MapID::Dust2, "Locked", "secret");
  create(1, GameMode::PvP, data::MapID::House, "OtherMode", "");
  create(2, GameMode::TeamFight, data::MapID::Lava, "Open", "");
  EXPECT_EQ(game.Connection(0).password, "");

  ASSERT_TRUE(game.QuickPlay(3, GameMode::TeamFight));
  EXPECT_EQ(game.Client(3).CurrentRoom()->name, "Open");
  // The scene follows the joined room's map, whatever map QuickPlay had picked for client 3.
  EXPECT_EQ(game.World(3).sceneName(), "Lava");
}

TEST(MultiplayerController, RoomsWithoutANameAreCalledGameAndANumberThatIsKept) {
  GameSim game(2);
  for (size_t i = 0; i < 2; ++i) {
    game.Connection(i).ConnectToService();
  }
  ASSERT_TRUE(game.sim.RunUntil([&] {
    return game.Client(0).State() == service::ClientState::InLobby &&
           game.Client(1).State() == service::ClientState::InLobby;
  }));
  game.Connection(0).password = "pw";
  game.Connection(0).CreateRoomWithSelectedParams(10);
  ASSERT_TRUE(game.InMatchScene(0));
  const std::string name = game.Connection(0).newGameRoomName;
  // Searching backwards from position 0 makes this a test for the prefix.
  ASSERT_EQ(name.rfind("Game", 0), 0u);
  // Dropping the four letters of "Game" leaves the number: "Game57" gives 57. Without digits stoi
  // throws.
  const int number = std::stoi(name.substr(4));
  EXPECT_GE(number, 0);
  EXPECT_LT(number, MultiplayerController::ROOM_NUMBER_LIMIT);
  EXPECT_EQ(game.Client(0).CurrentRoom()->name, name);
  EXPECT_EQ(game.Connection(0).password, "");

  // Another client that draws the same number cannot create its room while the first lives.
  std::vector<std::string> failures;
  auto listening = game.Connection(1).CreateRoomFailed.Subscribe(
      [&](const std::string& reason) { failures.push_back(reason); });
  // Setting the name by hand forces the clash, which random numbers would bring about only rarely.
  game.Connection(1).newGameRoomName = name;
  game.Connection(1).CreateRoomWithSelectedParams(10);
  game.sim.RunFor(0.5);
  EXPECT_EQ(failures.size(), 1u);
  EXPECT_FALSE(game.Client(1).InRoom());
  // The refused name is kept, not drawn again.
  EXPECT_EQ(game.Connection(1).newGameRoomName, name);
}

TEST(MultiplayerController, ConnectionsAnnounceTheGameVersion) {
  const std::pair<int, bool> cases[] = {{1, true}, {2, false}};
  for (const auto& [version, connects] : cases) {
    GameSim game(1);
    int failures = 0;
    auto failed = game.Connection(0).ConnectionFailed.Subscribe([&](const std::string&) { ++failures; });
    int lobbies = 0;
    auto lobby = MultiplayerController::JoinedToLobby(game.World(0)).Subscribe([&] { ++lobbies; });
    // Set before connecting, since it is sent with the connection. Version 1 reaches the lobby;
    // version 2 ends in exactly one failure.
    game.Connection(0).serviceGameVersion = version;
    game.Connection(0).ConnectToService();
    game.sim.RunFor(1);
    EXPECT_EQ(lobbies, connects ? 1 : 0) << "version " << version;
    EXPECT_EQ(failures, connects ? 0 : 1) << "version " << version;
    EXPECT_EQ(game.Connection(0).status(), connects ? "JoinedLobby" : "Connection fail, try again");
  }
}

TEST(MultiplayerController, AConnectionThatCannotStartFails) {
  // In turn: nothing at all, no port, port 0, a port above 65535, and no host.
  for (const std::string server : {"", "relay", "relay:0", "relay:70000", ":5055"}) {
    engine::WorldConfig config;
    config.settings["net.server"] = server;
    engine::World world(config);
    world.logger().SetSink(nullptr);
    auto& connection = world.CreateObject("MultiplayerController").AddComponent<MultiplayerController>();
    int failures = 0;
    auto failed = connection.ConnectionFailed.Subscribe([&](const std::string&) { ++failures; });
    connection.ConnectToService();
    // No frame has run since the call, so the failure must be reported from within
    // ConnectToService itself.
    EXPECT_EQ(failures, 1) << server;
    EXPECT_EQ(world.Get<service::NetworkClient>().State(), service::ClientState::Disconnected);
    EXPECT_EQ(world.logger().Lines().back().text, "Fail");
  }
}

TEST(MultiplayerController, LeavingTheMatchSceneLeavesTheRoomAndOpensTheMenu) {
  GameSim game(1);
  ASSERT_TRUE(game.QuickPlay(0, GameMode::PvP));
  game.Connection(0).playerSelectedTeamID = core::TeamID::TeamA;
  game.Connection(0).OnGameSceneLeave();
  EXPECT_EQ(game.Connection(0).playerSelectedTeamID, core::TeamID::None);
  // The team is reset at once, but leaving the room and loading the menu take frames, hence the
  // wait.
  ASSERT_TRUE(game.sim.RunUntil([&] { return game.World(0).sceneName() == "MainMenu"; }));
  EXPECT_FALSE(game.Client(0).InRoom());
  EXPECT_TRUE(game.Client(0).IsConnected());
}

TEST(MultiplayerController, TheBackgroundTimeOutDropsTheConnection) {
  GameSim game(1, {{"net.backgroundTimeout", "5"}});
  ASSERT_TRUE(game.QuickPlay(0, GameMode::PvP));
  int failures = 0;
  auto failed = game.Connection(0).ConnectionFailed.Subscribe([&](const std::string&) { ++failures; });
  game.Connection(0).OnApplicationPause(true);
  game.sim.RunFor(4);
  // Coming back restarts the count: 4 and 4.9 seconds add up to more than the limit of 5, yet the
  // client stays in its room. Another 0.2 brings the second pause to 5.1 and the connection drops.
  game.Connection(0).OnApplicationPause(false);
  game.Connection(0).OnApplicationPause(true);
  game.sim.RunFor(4.9);
  EXPECT_TRUE(game.Client(0).InRoom());
  game.sim.RunFor(0.2);
  EXPECT_FALSE(game.Client(0).IsConnected());
  EXPECT_EQ(failures, 1);
}

TEST(MultiplayerController, TheBackgroundTimeOutIs38SecondsUnlessSet) {
  // No settings are passed, so the value read is the controller's own default.
  GameSim game(1);
  EXPECT_EQ(game.Connection(0).backgroundTimeout, 38);
}

}  // namespace
}  // namespace nettest
