/*
 * Checks how rooms are listed, found and refused, using three clients connected to one simulated
 * relay. The fixture leaves everyone outside a room; the tests create rooms with MatchRoom, then
 * read the list, join by name or ask for a random room by its properties. A join or creation that
 * the relay turns down still returns true at the call, so the tests wait for the matching failure
 * event and judge it by its code.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "service/client/NetworkClient.h"
#include "support/Simulation.h"

namespace service {
namespace {

using ::testing::HasSubstr;

// Spells out std::string so that Value is built from a string and not from a char pointer.
Value Text(const char* text) {
  return Value(std::string(text));
}

// A room for a mode ("md") and map ("mp"), with a password ("ps", "" for none), showing the four keys
// in the lobby as the match rooms do.
RoomOptions MatchRoom(uint8_t mode, const char* password, uint8_t maxPlayers = 10) {
  // "st" is named as a lobby key but gets no value here, so a room can list a key it hasn't set.
  return RoomOptions{.maxPlayers = maxPlayers,
                     .properties = {{"md", Value(mode)}, {"mp", Value(uint8_t{3})}, {"ps", Text(password)}},
                     .lobbyKeys = {"st", "md", "mp", "ps"}};
}

class ClientLobby : public ::testing::Test {
 protected:
  ClientLobby() : sim({.clients = 3}) {
    for (size_t i = 0; i < sim.Size(); ++i) sim.Connect(i);
  }

  // The result points into the client's own list, so use it before the simulation runs again and
  // the list can change. Null means no room of that name is listed.
  const RoomInfo* Listed(size_t i, const std::string& name) {
    for (const RoomInfo& room : sim.Client(i).RoomList()) {
      if (room.name == name) return &room;
    }
    return nullptr;
  }

  sim::Simulation sim;
};

TEST_F(ClientLobby, TheRoomListShowsThatARoomHasAPasswordButNeverThePassword) {
  NetworkClient& viewer = sim.Client(2);
  int updates = 0;
  auto onUpdate = viewer.RoomListUpdated.Subscribe([&] { ++updates; });
  ASSERT_TRUE(viewer.JoinLobby());
  ASSERT_TRUE(sim.CreateRoom(0, "Locked", MatchRoom(1, "secret")));
  RoomOptions open = MatchRoom(1, "");
  // Deliberately left out of lobbyKeys, to check that the list carries only the keys named there.
  open.properties.Set("hidden", Value(int32_t{5}));
  ASSERT_TRUE(sim.CreateRoom(1, "Open", open));
  ASSERT_TRUE(sim.RunUntil([&] { return viewer.RoomList().size() == 2; }));

  const RoomInfo* locked = Listed(2, "Locked");
  ASSERT_NE(locked, nullptr);
  EXPECT_TRUE(locked->hasPassword);
  // For a locked room the "ps" key is missing altogether and only hasPassword tells of it; the
  // open room below keeps its "ps" entry.
  EXPECT_EQ(locked->properties.Find("ps"), nullptr);
  EXPECT_EQ(*locked->properties.Find("md"), Value(uint8_t{1}));
  EXPECT_EQ(locked->playerCount, 1);
  EXPECT_EQ(locked->maxPlayers, 10);

  const RoomInfo* unlocked = Listed(2, "Open");
  ASSERT_NE(unlocked, nullptr);
  EXPECT_FALSE(unlocked->hasPassword);
  EXPECT_EQ(*unlocked->properties.Find("ps"), Text(""));
  EXPECT_EQ(unlocked->properties.Find("hidden"), nullptr) << "not a lobby-visible key";
  // A lower bound, because the test doesn't fix how the relay groups its list updates.
  EXPECT_GE(updates, 2);

  // Not even a member of the room reads the password back.
  ASSERT_TRUE(sim.JoinRoom(2, "Locked", "secret"));
  EXPECT_EQ(viewer.CurrentRoom()->properties.Find("ps"), nullptr);
  EXPECT_TRUE(viewer.CurrentRoom()->hasPassword);
}

TEST_F(ClientLobby, JoiningByNameWithAWrongPasswordFailsAsAnIncorrectPassword) {
  ASSERT_TRUE(sim.CreateRoom(0, "Locked", MatchRoom(1, "secret")));
  NetworkClient& joiner = sim.Client(1);
  std::optional<NetFailure> failed;
  auto onFailed = joiner.JoinRoomFailed.Subscribe([&](const NetFailure& f) { failed = f; });

  ASSERT_TRUE(joiner.JoinRoom("Locked", "guess"));
  ASSERT_TRUE(sim.RunUntil([&] { return failed.has_value(); }));
  EXPECT_TRUE(failed->IncorrectPassword());
  EXPECT_THAT(failed->reason, HasSubstr("incorrect password"));
  EXPECT_FALSE(joiner.InRoom());

  // Without this reset the next wait would end at once on the failure left from the wrong
  // password.
  failed.reset();
  ASSERT_TRUE(joiner.JoinRoom("Nowhere"));
  ASSERT_TRUE(sim.RunUntil([&] { return failed.has_value(); }));
  EXPECT_FALSE(failed->IncorrectPassword());
  EXPECT_EQ(failed->code, RefusalCode::RoomNotFound);

  // The same client gets in after two failures, so a failed join leaves it free to try again.
  ASSERT_TRUE(sim.JoinRoom(1, "Locked", "secret"));
}

TEST_F(ClientLobby, RandomJoinSkipsPasswordRoomsFullRoomsAndOtherModes) {
  ASSERT_TRUE(sim.CreateRoom(0, "Locked", MatchRoom(1, "secret")));
  ASSERT_TRUE(sim.CreateRoom(1, "Solo", MatchRoom(1, "", 1)));
  struct Case {
    const char* label;
    PropertyTable expected;
    uint8_t maxPlayers;
  };
  // Each case must find nothing. "Locked" has a password and "Solo" is full with one player of
  // one, so the first two cases fail on those grounds. The third doesn't mention "ps" and fits the
  // size of "Locked", yet that room must still be skipped. No room has mode 2. A maxPlayers of 0
  // accepts any size.
  const Case cases[] = {
      {"mode 1, no password, any size", {{"md", Value(uint8_t{1})}, {"ps", Text("")}}, 0},
      {"mode 1, no password, one player", {{"md", Value(uint8_t{1})}, {"ps", Text("")}}, 1},
      {"mode 1, ten players", {{"md", Value(uint8_t{1})}}, 10},
      {"mode 2", {{"md", Value(uint8_t{2})}}, 0},
  };
  NetworkClient& joiner = sim.Client(2);
  for (const Case& c : cases) {
    std::optional<NetFailure> failed;
    auto onFailed = joiner.JoinRandomFailed.Subscribe([&](const NetFailure& f) { failed = f; });
    ASSERT_TRUE(joiner.JoinRandomRoom(c.expected, c.maxPlayers)) << c.label;
    // Also stops when the client does get into a room, so a wrong match is reported by the next
    // check and not as a timeout.
    ASSERT_TRUE(sim.RunUntil([&] { return failed.has_value() || joiner.InRoom(); })) << c.label;
    EXPECT_FALSE(joiner.InRoom()) << c.label;
    EXPECT_EQ(failed->code, RefusalCode::NoMatchingRoom) << c.label;
  }

  // An open room of the mode is found, whatever its map.
  ASSERT_TRUE(sim.Client(1).LeaveRoom());
  ASSERT_TRUE(sim.RunUntil([&] { return !sim.Client(1).InRoom(); }));
  // "Open" holds one player of ten, so it meets the mode, the "ps" value and the size of 10 asked
  // for below.
  ASSERT_TRUE(sim.CreateRoom(1, "Open", MatchRoom(1, "")));
  ASSERT_TRUE(joiner.JoinRandomRoom({{"md", Value(uint8_t{1})}, {"ps", Text("")}}, 10));
  ASSERT_TRUE(sim.RunUntil([&] { return joiner.InRoom(); }));
  EXPECT_EQ(joiner.CurrentRoom()->name, "Open");
}

TEST_F(ClientLobby, ATakenRoomNameFailsTheCreation) {
  ASSERT_TRUE(sim.CreateRoom(0, "Game42", MatchRoom(0, "")));
  std::optional<NetFailure> failed;
  auto onFailed = sim.Client(1).CreateRoomFailed.Subscribe([&](const NetFailure& f) { failed = f; });
  // The client doesn't know the name is taken, so the call is accepted and the relay refuses it.
  ASSERT_TRUE(sim.Client(1).CreateRoom("Game42", MatchRoom(0, "")));
  ASSERT_TRUE(sim.RunUntil([&] { return failed.has_value(); }));
  EXPECT_EQ(failed->code, RefusalCode::RoomExists);
  EXPECT_FALSE(sim.Client(1).InRoom());
}

}  // namespace
}  // namespace service
