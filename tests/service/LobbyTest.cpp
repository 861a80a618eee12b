/*
 * Checks what clients in the lobby are told about rooms: the list on entry, merged updates,
 * removals, and passwords reduced to a flag. A client's Send hands its message to the relay core
 * at once, while the replies stay queued until Pump delivers them, so a test sends, pumps and then
 * reads inboxes. Connect and ConnectInRoom pump too, which also delivers to clients opened
 * earlier, so a watcher's inbox is cleared after others have been set up.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string_view>

#include "service/FakeRelay.h"

namespace service {
namespace {

// The lobby keys leave out "secret", so a list entry must not show it, and name "st", which has no
// value until a test sets one.
CreateRoom GameRoom(const std::string& name, const std::string& password = "") {
  return CreateRoom{
      .name = name,
      .maxPlayers = 10,
      .visible = true,
      .open = true,
      .properties = {{"md", uint8_t(1)}, {"mp", uint8_t(3)}, {"ps", password}, {"secret", int32_t(7)}},
      .lobbyKeys = {"st", "md", "mp", "ps"}};
}

TEST(Lobby, EnteringListsEveryVisibleRoomWithItsLobbyProperties) {
  FakeRelay relay;
  FakeClient& owner = relay.Connect("Owner");
  owner.Send(GameRoom("Game1"));
  relay.Pump();
  FakeClient& hider = relay.Connect("Hider");
  CreateRoom hidden = GameRoom("Hidden");
  hidden.visible = false;
  hider.Send(hidden);
  relay.Pump();

  FakeClient& client = relay.Connect("Ann");
  client.Send(JoinLobby{});
  relay.Pump();
  // The exact kinds matter: the answer comes before the list, and a lone RoomUpdate means the
  // hidden room was left out.
  ASSERT_EQ(client.Kinds(), (std::vector{MessageKind::LobbyJoined, MessageKind::RoomUpdate}));
  RoomInfo room = client.Last<RoomUpdate>().room;
  EXPECT_EQ(room.name, "Game1");
  EXPECT_EQ(room.playerCount, 1);
  EXPECT_EQ(room.maxPlayers, 10);
  EXPECT_TRUE(room.open);
  EXPECT_FALSE(room.hasPassword);
  EXPECT_TRUE(room.properties ==
              (PropertyTable{{"md", uint8_t(1)}, {"mp", uint8_t(3)}, {"ps", std::string("")}}));

  // Not listed, but joinable by name.
  client.Send(JoinRoom{.name = "Hidden"});
  relay.Pump();
  EXPECT_EQ(client.Last<Joined>().name, "Hidden");
}

// Asking again and again, as a hostile client would to make the relay queue the list each time, brings
// only the answer: the list came once, and changes follow.
TEST(Lobby, AMemberAskingAgainGetsTheListOnlyOnce) {
  FakeRelay relay;
  for (int i = 0; i < 20; ++i) {
    relay.Connect("Owner" + std::to_string(i)).Send(GameRoom("Game" + std::to_string(i)));
  }
  FakeClient& client = relay.Connect("Ann");
  // All fifty requests reach the core before one pump. If each brought the list, Ann would get 50
  // * 20 = 1000 updates.
  for (int i = 0; i < 50; ++i) client.Send(JoinLobby{});
  relay.Pump();
  EXPECT_EQ(client.Count<LobbyJoined>(), 50u);
  EXPECT_EQ(client.Count<RoomUpdate>(), 20u);
}

TEST(Lobby, ChangesOfOneFrameArriveAsOneUpdatePerRoom) {
  FakeRelay relay;
  FakeClient& watcher = relay.Connect("Ann");
  watcher.Send(JoinLobby{});
  relay.Pump();
  watcher.Clear();

  FakeClient& owner = relay.Connect("Owner");
  FakeClient& bob = relay.Connect("Bob");
  FakeClient& cid = relay.Connect("Cid");
  watcher.Clear();
  // No pump comes between these four requests, so they share one frame; the update must show their
  // sum, one creator plus two joiners, as well as the new "st".
  owner.Send(GameRoom("Game1"));
  owner.Send(SetRoomProperties{.properties = {{"st", std::string("5.5")}}});
  bob.Send(JoinRoom{.name = "Game1"});
  cid.Send(JoinRoom{.name = "Game1"});
  relay.Pump();
  std::vector<RoomUpdate> updates = watcher.All<RoomUpdate>();
  ASSERT_EQ(updates.size(), 1u);
  EXPECT_EQ(updates[0].room.playerCount, 3);
  ASSERT_NE(updates[0].room.properties.Find("st"), nullptr);

  watcher.Clear();
  relay.Pump();
  EXPECT_TRUE(watcher.Inbox().empty());
}

TEST(Lobby, ARoomThatEmptiesIsRemovedFromTheList) {
  FakeRelay relay;
  FakeClient& watcher = relay.Connect("Ann");
  watcher.Send(JoinLobby{});
  FakeClient& owner = relay.ConnectInRoom("Owner", "Game1");
  watcher.Clear();
  owner.Send(LeaveRoom{});
  relay.Pump();
  // The owner was alone, so the count falls from 1 to 0; no update with zero players may come
  // before the removal.
  EXPECT_EQ(watcher.Kinds(), (std::vector{MessageKind::RoomRemoved}));
  EXPECT_EQ(watcher.Last<RoomRemoved>().name, "Game1");
}

TEST(Lobby, MembersInARoomGetNoListUntilTheyEnterTheLobbyAgain) {
  FakeRelay relay;
  FakeClient& ann = relay.Connect("Ann");
  ann.Send(JoinLobby{});
  ann.Send(GameRoom("Game1"));
  relay.Pump();
  ann.Clear();
  // Refused because Ann is in her own room by now; the joins below change Game1 and add Game2,
  // which she must not hear about.
  ann.Send(JoinLobby{});
  relay.ConnectInRoom("Bob", "Game1");
  relay.ConnectInRoom("Cid", "Game2");
  relay.Pump();
  EXPECT_EQ(ann.Last<Refused>().code, RefusalCode::AlreadyInRoom);
  EXPECT_EQ(ann.Count<RoomUpdate>(), 0u);

  ann.Send(LeaveRoom{});
  ann.Send(JoinLobby{});
  relay.Pump();
  EXPECT_EQ(ann.Count<LobbyJoined>(), 1u);
  std::set<std::string> listed;
  for (const RoomUpdate& update : ann.All<RoomUpdate>()) listed.insert(update.room.name);
  EXPECT_EQ(listed, (std::set<std::string>{"Game1", "Game2"}));
  // Bob is alone in Game1 and Cid in Game2, so the count is 1 whichever room was listed last.
  EXPECT_EQ(ann.Last<RoomUpdate>().room.playerCount, 1);
}

// Searches the raw bytes of what the relay sent, not the decoded inboxes, so requests that carry a
// password don't count.
bool WireContains(const FakeRelay& relay, std::string_view text) {
  for (const Datagram& d : relay.Wire()) {
    std::string_view bytes(reinterpret_cast<const char*>(d.bytes.data()), d.bytes.size());
    if (bytes.find(text) != std::string_view::npos) return true;
  }
  return false;
}

// The password never leaves the relay: the list shows only that there is one, the joiner types it.
TEST(Passwords, NoMessageEverCarriesAPassword) {
  FakeRelay relay;
  FakeClient& watcher = relay.Connect("Ann");
  watcher.Send(JoinLobby{});
  FakeClient& owner = relay.Connect("Owner");
  owner.Send(GameRoom("Locked", "hunter2"));
  relay.Pump();

  RoomInfo listed = watcher.Last<RoomUpdate>().room;
  EXPECT_TRUE(listed.hasPassword);
  // With a password set the key is missing altogether; an empty "ps" is shown only for a room
  // without one.
  EXPECT_EQ(listed.properties.Find("ps"), nullptr);
  Joined joined = owner.Last<Joined>();
  EXPECT_TRUE(joined.hasPassword);
  EXPECT_EQ(joined.properties.Find("ps"), nullptr);

  FakeClient& guest = relay.Connect("Bob");
  guest.Send(JoinRoom{.name = "Locked", .password = "wrong"});
  relay.Pump();
  EXPECT_EQ(guest.Last<Refused>().code, RefusalCode::WrongPassword);
  guest.Send(JoinRoom{.name = "Locked", .password = "hunter2"});
  relay.Pump();
  EXPECT_EQ(guest.Last<Joined>().properties.Find("ps"), nullptr);

  // A new password set later stays hidden too; clearing it shows the empty one.
  owner.Send(SetRoomProperties{.properties = {{"ps", std::string("swordfish")}}});
  relay.Pump();
  EXPECT_TRUE(guest.Last<PropertiesChanged>().properties.Empty());
  EXPECT_TRUE(watcher.Last<RoomUpdate>().room.hasPassword);
  FakeClient& late = relay.Connect("Cid");
  late.Send(JoinRoom{.name = "Locked", .password = "hunter2"});
  relay.Pump();
  EXPECT_EQ(late.Last<Refused>().code, RefusalCode::WrongPassword);

  owner.Send(SetRoomProperties{.properties = {{"ps", std::string("")}}});
  relay.Pump();
  EXPECT_FALSE(watcher.Last<RoomUpdate>().room.hasPassword);
  EXPECT_TRUE(guest.Last<PropertiesChanged>().properties == (PropertyTable{{"ps", std::string("")}}));

  // The wire log runs from the start of the test, so these searches come last to cover every
  // message above.
  EXPECT_FALSE(WireContains(relay, "hunter2"));
  EXPECT_FALSE(WireContains(relay, "swordfish"));
}

}  // namespace
}  // namespace service
