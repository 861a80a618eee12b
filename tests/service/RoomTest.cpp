/*
 * Checks the rules of rooms from the clients' side: creating, joining by name or at random,
 * leaving, property and nickname changes, master handover and kicks. Each test opens a FakeRelay,
 * connects clients, queues requests with Send and calls Pump to let the relay handle them; only
 * then are the inboxes worth reading. Last, All and Count look at what has gathered since the last
 * Clear, so tests clear an inbox before a step they mean to judge alone. The relay's room count
 * shows whether rooms were really made or removed.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "service/FakeRelay.h"

namespace service {
namespace {

using ::testing::HasSubstr;

// The room a game client creates: mode, map and password, all four keys lobby-visible.
CreateRoom GameRoom(const std::string& name, uint8_t mode, const std::string& password = "",
                    uint8_t maxPlayers = 10) {
  // The lobby keys include "st", which the properties do not: a key may be listed before the room
  // has a value for it.
  return CreateRoom{.name = name,
                    .maxPlayers = maxPlayers,
                    .visible = true,
                    .open = true,
                    .properties = {{"md", mode}, {"mp", uint8_t(3)}, {"ps", password}},
                    .lobbyKeys = {"st", "md", "mp", "ps"}};
}

TEST(Rooms, TheCreatorIsTheFirstActorAndMaster) {
  FakeRelay relay;
  FakeClient& ann = relay.Connect("Ann");
  ann.Send(GameRoom("Game1", 1));
  relay.Pump();
  Joined joined = ann.Last<Joined>();
  EXPECT_EQ(joined.name, "Game1");
  EXPECT_EQ(joined.actor, 1);
  EXPECT_EQ(joined.master, 1);
  EXPECT_EQ(joined.maxPlayers, 10);
  EXPECT_TRUE(joined.open);
  EXPECT_TRUE(joined.visible);
  EXPECT_FALSE(joined.hasPassword);
  EXPECT_EQ(joined.players, (PlayerInfoList{{1, "Ann"}}));
  EXPECT_TRUE(joined.properties ==
              (PropertyTable{{"md", uint8_t(1)}, {"mp", uint8_t(3)}, {"ps", std::string("")}}));
  EXPECT_EQ(joined.lobbyKeys, (StringList{"st", "md", "mp", "ps"}));
}

TEST(Rooms, AJoinerGetsThePlayerListAndTheOthersHearOfIt) {
  FakeRelay relay;
  FakeClient& ann = relay.ConnectInRoom("Ann", "Game1");
  FakeClient& bob = relay.Connect("Bob");
  bob.Send(JoinRoom{.name = "Game1"});
  relay.Pump();
  Joined joined = bob.Last<Joined>();
  EXPECT_EQ(joined.actor, 2);
  EXPECT_EQ(joined.master, 1);
  // The list includes the joiner itself, so Bob needs no PlayerJoined of his own.
  EXPECT_EQ(joined.players, (PlayerInfoList{{1, "Ann"}, {2, "Bob"}}));
  EXPECT_EQ(ann.Last<PlayerJoined>().player, (PlayerInfo{2, "Bob"}));
  EXPECT_EQ(bob.Count<PlayerJoined>(), 0u);
}

TEST(Rooms, CreationRefusals) {
  struct Case {
    const char* what;
    CreateRoom request;
    RefusalCode code;
    const char* reason;
  };
  CreateRoom tooBig = GameRoom("Big", 0);
  // 2100 bytes in one value pass the limit of 2048 whatever else the table holds.
  tooBig.properties.Set("blob", Bytes(2100, 0));
  CreateRoom numericPassword = GameRoom("Num", 0);
  // Puts a number under the key that held a string; only the type is wrong.
  numericPassword.properties.Set("ps", int32_t(1234));
  CreateRoom noPlayers = GameRoom("None", 0);
  noPlayers.maxPlayers = 0;
  CreateRoom crowd = GameRoom("Crowd", 0);
  // One past the limit: 65, with the 64 that the error names.
  crowd.maxPlayers = MAX_PLAYERS + 1;

  const Case cases[] = {
      {"name taken", GameRoom("Taken", 0), RefusalCode::RoomExists, "a room named \"Taken\" exists"},
      {"empty name", GameRoom("", 0), RefusalCode::InvalidRequest, "the room name is empty"},
      {"no players", noPlayers, RefusalCode::InvalidRequest, "max players must be 1 to 64"},
      {"too many players", crowd, RefusalCode::InvalidRequest, "max players must be 1 to 64"},
      {"password not a string", numericPassword, RefusalCode::InvalidRequest, "\"ps\" must be a string"},
      {"properties too big", tooBig, RefusalCode::InvalidRequest, "exceed 2048"},
  };
  FakeRelay relay;
  // Holds the name the first case asks for, and is the one room counted at the end.
  relay.ConnectInRoom("Owner", "Taken");
  FakeClient& client = relay.Connect("Ann");
  for (const Case& c : cases) {
    // Each case must be judged by its own answer, not by the refusal of the case before.
    client.Clear();
    client.Send(c.request);
    relay.Pump();
    EXPECT_EQ(client.Count<Joined>(), 0u) << c.what;
    Refused refused = client.Last<Refused>();
    EXPECT_EQ(refused.request, MessageKind::CreateRoom) << c.what;
    EXPECT_EQ(refused.code, c.code) << c.what;
    EXPECT_THAT(refused.reason, HasSubstr(c.reason)) << c.what;
  }
  // None of the refused requests may leave a room behind.
  EXPECT_EQ(relay.Core().Stats().rooms, 1u);
}

TEST(Rooms, TheRelayHoldsALimitedNumberOfRooms) {
  // With a limit of one, Ann's room uses it up, and Bob is refused for the limit alone.
  FakeRelay relay(RelaySettings{.maxRooms = 1});
  relay.ConnectInRoom("Ann", "Game1");
  FakeClient& bob = relay.Connect("Bob");
  bob.Send(GameRoom("Game2", 0));
  relay.Pump();
  EXPECT_EQ(bob.Last<Refused>().code, RefusalCode::RoomLimit);
  EXPECT_EQ(bob.Last<Refused>().reason, "the relay holds at most 1 rooms");
}

TEST(Rooms, JoinRefusals) {
  FakeRelay relay;
  FakeClient& owner = relay.Connect("Owner");
  // Max players is 1, so the creator alone fills the room.
  owner.Send(GameRoom("Full", 0, "", 1));
  relay.Pump();
  FakeClient& other = relay.Connect("Other");
  other.Send(CreateRoom{.name = "Closed", .maxPlayers = 4, .visible = true, .open = false});
  relay.Pump();
  // Each of the three rooms needs its own creator, since a client that is in a room is refused
  // another.
  FakeClient& third = relay.Connect("Third");
  third.Send(GameRoom("Locked", 0, "1234"));
  relay.Pump();

  struct Case {
    JoinRoom request;
    RefusalCode code;
    const char* reason;
  };
  const Case cases[] = {
      {{.name = "Nowhere"}, RefusalCode::RoomNotFound, "no room named \"Nowhere\""},
      {{.name = "Full"}, RefusalCode::RoomFull, "room \"Full\" is full"},
      {{.name = "Closed"}, RefusalCode::RoomClosed, "room \"Closed\" is closed"},
      {{.name = "Locked", .password = "12345"},
       RefusalCode::WrongPassword,
       "incorrect password for room \"Locked\""},
      {{.name = "Locked"}, RefusalCode::WrongPassword, "incorrect password"},
  };
  // One client makes all the attempts, so each refusal must also leave it free to try again.
  FakeClient& client = relay.Connect("Ann");
  for (const Case& c : cases) {
    client.Clear();
    client.Send(c.request);
    relay.Pump();
    EXPECT_EQ(client.Count<Joined>(), 0u) << c.request.name;
    EXPECT_EQ(client.Last<Refused>().request, MessageKind::JoinRoom);
    EXPECT_EQ(client.Last<Refused>().code, c.code) << c.request.name;
    EXPECT_THAT(client.Last<Refused>().reason, HasSubstr(c.reason));
  }

  client.Send(JoinRoom{.name = "Locked", .password = "1234"});
  relay.Pump();
  EXPECT_EQ(client.Last<Joined>().name, "Locked");
  EXPECT_TRUE(client.Last<Joined>().hasPassword);
  // The client is now inside "Locked", and that is what the relay must answer with: for "Full" the
  // code is AlreadyInRoom, not RoomFull.
  client.Send(JoinRoom{.name = "Full"});
  client.Send(GameRoom("Another", 0));
  relay.Pump();
  std::vector<Refused> refused = client.All<Refused>();
  // The refusal of the loop's last case is still in the inbox, so the two new ones are read from
  // the end.
  ASSERT_GE(refused.size(), 2u);
  EXPECT_EQ(refused[refused.size() - 2].code, RefusalCode::AlreadyInRoom);
  EXPECT_EQ(refused.back().code, RefusalCode::AlreadyInRoom);
}

TEST(Rooms, RandomJoinMatchesPropertiesAndSizeAndPicksTheOldestRoom) {
  FakeRelay relay;
  // Each room gets its own owner, who stays and so keeps it alive, and its own Pump, so the rooms'
  // ages follow the order of the calls.
  auto create = [&](const CreateRoom& request) {
    FakeClient& owner = relay.Connect("Owner");
    owner.Send(request);
    relay.Pump();
  };
  CreateRoom hidden = GameRoom("Hidden", 1);
  hidden.visible = false;
  CreateRoom closed = GameRoom("Closed", 1);
  closed.open = false;
  // Of these only TeamA and TeamB suit the first search: Deathmatch has mode 0, Locked has a
  // password, Small holds 4, and the hidden and the closed room are passed over. TeamA is the
  // older of the two.
  create(GameRoom("Deathmatch", 0));
  create(GameRoom("Locked", 1, "secret"));
  create(hidden);
  create(closed);
  create(GameRoom("Small", 1, "", 4));
  create(GameRoom("TeamA", 1));
  create(GameRoom("TeamB", 1));

  FakeClient& client = relay.Connect("Ann");
  client.Send(JoinRandomRoom{.expected = {{"md", uint8_t(1)}, {"ps", std::string("")}}, .maxPlayers = 10});
  relay.Pump();
  EXPECT_EQ(client.Last<Joined>().name, "TeamA");

  // The map is no criterion; 0 players matches any size; a password room is never found.
  FakeClient& any = relay.Connect("Bob");
  // Small has mode 1 and was created before TeamA, so it wins as soon as the size no longer
  // counts.
  any.Send(JoinRandomRoom{.expected = {{"md", uint8_t(1)}}, .maxPlayers = 0});
  relay.Pump();
  EXPECT_EQ(any.Last<Joined>().name, "Small");

  FakeClient& none = relay.Connect("Cid");
  // No room here was created with mode 5, so there is nothing to find.
  none.Send(JoinRandomRoom{.expected = {{"md", uint8_t(5)}}, .maxPlayers = 1});
  relay.Pump();
  EXPECT_EQ(none.Last<Refused>().code, RefusalCode::NoMatchingRoom);
  EXPECT_EQ(none.Last<Refused>().request, MessageKind::JoinRandomRoom);
}

// Two players looking for a game at the same moment, as quick play does: the first request creates the
// room, the second finds it, whichever name it would have created; a room that does not match is left.
TEST(Rooms, JoinOrCreateSendsTwoPlayersSearchingAtOnceIntoOneRoom) {
  FakeRelay relay;
  // Mode 2 keeps this room out of both searches, and its name is needed as a taken one further
  // down.
  relay.Connect("Zed").Send(GameRoom("Other", 2));
  FakeClient& ann = relay.Connect("Ann");
  FakeClient& bob = relay.Connect("Bob");
  auto search = [](const std::string& name) {
    CreateRoom room = GameRoom(name, 1);
    // The expected table says what to look for; the fields from name on describe the room to
    // create when nothing is found.
    return JoinOrCreateRoom{.expected = {{"md", uint8_t(1)}, {"ps", std::string("")}},
                            .maxPlayers = room.maxPlayers,
                            .name = room.name,
                            .visible = room.visible,
                            .open = room.open,
                            .properties = room.properties,
                            .lobbyKeys = room.lobbyKeys};
  };
  // Both requests wait for the same Pump. Ann's is handled first and creates "Game11", which Bob's
  // search then finds.
  ann.Send(search("Game11"));
  bob.Send(search("Game22"));
  relay.Pump();
  EXPECT_EQ(ann.Last<Joined>().name, "Game11");
  EXPECT_EQ(bob.Last<Joined>().name, "Game11");
  EXPECT_EQ(bob.Last<Joined>().players.size(), 2u);
  // "Other" and "Game11"; a third would mean that "Game22" was created as well.
  EXPECT_EQ(relay.Core().Stats().rooms, 2u);

  // A refused creation says so under the request's own kind.
  FakeClient& cid = relay.Connect("Cid");
  JoinOrCreateRoom taken = search("Other");
  // No room has mode 9, so the search fails and the relay turns to creating "Other", a name
  // already in use.
  taken.expected.Set("md", uint8_t(9));
  cid.Send(taken);
  relay.Pump();
  EXPECT_EQ(cid.Last<Refused>().request, MessageKind::JoinOrCreateRoom);
  EXPECT_EQ(cid.Last<Refused>().code, RefusalCode::RoomExists);
}

TEST(Rooms, AFullRoomIsNotFoundByRandomJoin) {
  FakeRelay relay;
  FakeClient& owner = relay.Connect("Owner");
  owner.Send(GameRoom("Solo", 5, "", 1));
  relay.Pump();
  FakeClient& client = relay.Connect("Ann");
  // Mode and size both match "Solo", so being full is what keeps it from being found.
  client.Send(JoinRandomRoom{.expected = {{"md", uint8_t(5)}, {"ps", std::string("")}}, .maxPlayers = 1});
  relay.Pump();
  EXPECT_EQ(client.Last<Refused>().code, RefusalCode::NoMatchingRoom);
}

TEST(Rooms, LeavingTellsEveryoneAndTheLastOneRemovesTheRoom) {
  FakeRelay relay;
  FakeClient& ann = relay.ConnectInRoom("Ann", "Game1");
  FakeClient& bob = relay.ConnectInRoom("Bob", "Game1");
  ann.Clear();
  bob.Send(LeaveRoom{});
  relay.Pump();
  // The one who leaves gets Left, those who stay get PlayerLeft; the kicked flag tells leaving by
  // request from being thrown out.
  EXPECT_FALSE(bob.Last<Left>().kicked);
  EXPECT_EQ(ann.Last<PlayerLeft>().actor, 2);

  ann.Send(LeaveRoom{});
  relay.Pump();
  EXPECT_EQ(relay.Core().Stats().rooms, 0u);
  // Bob is already outside, and a second request to leave is refused, not silently ignored.
  bob.Send(LeaveRoom{});
  relay.Pump();
  EXPECT_EQ(bob.Last<Refused>().code, RefusalCode::NotInRoom);

  // The name is free again, and actor numbers start over in the new room.
  bob.Send(GameRoom("Game1", 0));
  relay.Pump();
  // Bob was actor 2 in the old room of this name.
  EXPECT_EQ(bob.Last<Joined>().actor, 1);
}

TEST(Rooms, ActorNumbersAreNeverReusedInARoom) {
  FakeRelay relay;
  relay.ConnectInRoom("Ann", "Game1");
  FakeClient& bob = relay.ConnectInRoom("Bob", "Game1");
  // Both messages are handled in one Pump, in this order. Ann stays, so the room lives on with its
  // numbering: 1 is Ann, 2 was Bob, and his return gets 3.
  bob.Send(LeaveRoom{});
  bob.Send(JoinRoom{.name = "Game1"});
  relay.Pump();
  EXPECT_EQ(bob.Last<Joined>().actor, 3);
}

TEST(Rooms, PropertyChangesReachEveryMemberWithTheSender) {
  FakeRelay relay;
  FakeClient& ann = relay.ConnectInRoom("Ann", "Game1");
  FakeClient& bob = relay.ConnectInRoom("Bob", "Game1");
  // Bob is not the master client, so "st" is a key that an ordinary member may set. He hears of
  // his own change like the others.
  bob.Send(SetRoomProperties{.properties = {{"st", std::string("12.5")}}});
  relay.Pump();
  for (FakeClient* client : {&ann, &bob}) {
    PropertiesChanged changed = client->Last<PropertiesChanged>();
    EXPECT_EQ(changed.sender, 2);
    EXPECT_TRUE(changed.properties == (PropertyTable{{"st", std::string("12.5")}}));
  }
  // Dan joins after the change and must find it in the table that comes with Joined.
  FakeClient& dan = relay.Connect("Dan");
  dan.Send(JoinRoom{.name = "Game1"});
  relay.Pump();
  Joined joined = dan.Last<Joined>();
  const Value* st = joined.properties.Find("st");
  ASSERT_NE(st, nullptr);
  EXPECT_EQ(*st->As<std::string>(), "12.5");

  // The room's table as a whole stays within its limits.
  PropertyTable many;
  // The room already holds "st", so 32 new keys would make 33, one over the limit.
  for (int i = 0; i < 32; ++i) many.Set("k" + std::to_string(i), int32_t(i));
  dan.Send(SetRoomProperties{.properties = many});
  // Few entries but too many bytes: this one must fail on size, not on count.
  dan.Send(SetRoomProperties{.properties = {{"blob", Bytes(2100, 1)}}});
  FakeClient& outside = relay.Connect("Eve");
  outside.Send(SetRoomProperties{.properties = {{"st", std::string("1")}}});
  relay.Pump();
  std::vector<Refused> refused = dan.All<Refused>();
  ASSERT_EQ(refused.size(), 2u);
  EXPECT_EQ(refused[0].reason, "a room holds at most 32 properties");
  EXPECT_THAT(refused[1].reason, HasSubstr("exceed 2048"));
  EXPECT_EQ(outside.Last<Refused>().code, RefusalCode::NotInRoom);
}

// A member who is not the master client cannot open a locked room, lock an open one or change what the
// room was created with (its mode and map); the master client can.
TEST(Rooms, OnlyTheMasterChangesThePasswordAndWhatTheRoomWasCreatedWith) {
  FakeRelay relay;
  FakeClient& ann = relay.Connect("Ann");
  ann.Send(GameRoom("Game1", 1, "secret"));
  relay.Pump();
  FakeClient& bob = relay.Connect("Bob");
  bob.Send(JoinRoom{.name = "Game1", .password = "secret"});
  relay.Pump();
  ASSERT_EQ(bob.Count<Joined>(), 1u);
  ann.Clear();
  bob.Clear();
  // One key for each attempt, so that each key is shown to be refused by itself.
  const PropertyTable attempts[] = {{{"ps", std::string("")}}, {{"md", uint8_t(4)}}, {{"mp", uint8_t(9)}}};
  for (const PropertyTable& attempt : attempts) {
    bob.Send(SetRoomProperties{.properties = attempt});
    relay.Pump();
    EXPECT_EQ(bob.Last<Refused>().code, RefusalCode::NotMaster);
  }
  // A refused change is announced to nobody, not even to the one who asked.
  EXPECT_EQ(bob.Count<PropertiesChanged>(), 0u);
  EXPECT_EQ(ann.Count<PropertiesChanged>(), 0u);
  // Last holds the answer to the third attempt, hence "mp".
  EXPECT_THAT(bob.Last<Refused>().reason, HasSubstr("only the master client changes the room's \"mp\""));

  // Two keys in one request must arrive as one PropertiesChanged.
  ann.Send(SetRoomProperties{.properties = {{"ps", std::string("")}, {"md", uint8_t(4)}}});
  relay.Pump();
  EXPECT_EQ(bob.Count<PropertiesChanged>(), 1u);
  FakeClient& cid = relay.Connect("Cid");
  // Cid sends no password, so getting in shows that the check follows the changed "ps".
  cid.Send(JoinRoom{.name = "Game1"});
  relay.Pump();
  EXPECT_EQ(cid.Count<Joined>(), 1u) << "the master opened the room";
}

TEST(Rooms, NicknameChangesReachTheRoomAndLaterJoiners) {
  FakeRelay relay;
  FakeClient& ann = relay.ConnectInRoom("Ann", "Game1");
  FakeClient& bob = relay.ConnectInRoom("Bob", "Game1");
  bob.Send(SetNickname{.nickname = "Bobby"});
  relay.Pump();
  // The relay tells the whole room, Bob included.
  EXPECT_EQ(ann.Last<NicknameChanged>(), (NicknameChanged{.actor = 2, .nickname = "Bobby"}));
  EXPECT_EQ(bob.Last<NicknameChanged>().nickname, "Bobby");
  FakeClient& cid = relay.Connect("Cid");
  cid.Send(JoinRoom{.name = "Game1"});
  relay.Pump();
  // The list is in the order of actor numbers and carries the current name, not the one Bob
  // connected with.
  EXPECT_EQ(cid.Last<Joined>().players, (PlayerInfoList{{1, "Ann"}, {2, "Bobby"}, {3, "Cid"}}));
}

TEST(Rooms, WhenTheMasterLeavesTheLowestActorTakesOver) {
  FakeRelay relay;
  FakeClient& ann = relay.ConnectInRoom("Ann", "Game1");
  FakeClient& bob = relay.ConnectInRoom("Bob", "Game1");
  FakeClient& cid = relay.ConnectInRoom("Cid", "Game1");
  bob.Clear();
  cid.Clear();
  ann.Send(LeaveRoom{});
  relay.Pump();
  for (FakeClient* client : {&bob, &cid}) {
    // Compares the whole inbox, order included: first that actor 1 has left, then that the master
    // is now 2, the lowest number remaining.
    EXPECT_EQ(client->Kinds(), (std::vector{MessageKind::PlayerLeft, MessageKind::MasterChanged}));
    EXPECT_EQ(client->Last<MasterChanged>().master, 2);
  }
  // A non-master leaving changes nothing about the master.
  cid.Clear();
  // Dan comes in as actor 4 and leaves again. Cid hears of both, so the check below looks for
  // MasterChanged alone and not for an empty inbox.
  FakeClient& dan = relay.ConnectInRoom("Dan", "Game1");
  dan.Send(LeaveRoom{});
  relay.Pump();
  EXPECT_EQ(cid.Count<MasterChanged>(), 0u);
}

TEST(Rooms, OnlyTheMasterKicks) {
  FakeRelay relay;
  FakeClient& ann = relay.ConnectInRoom("Ann", "Game1");
  FakeClient& bob = relay.ConnectInRoom("Bob", "Game1");
  FakeClient& cid = relay.ConnectInRoom("Cid", "Game1");
  ann.Clear();
  bob.Clear();

  cid.Send(Kick{.actor = 2});
  relay.Pump();
  EXPECT_EQ(cid.Last<Refused>().code, RefusalCode::NotMaster);
  // The refusal names the actor the request was about, here Bob's number.
  EXPECT_EQ(cid.Last<Refused>().subject, 2);
  EXPECT_EQ(cid.Last<Refused>().reason, "only the master client may kick");
  // Nobody but the asker learns of a refused kick.
  EXPECT_TRUE(bob.Inbox().empty());
  EXPECT_TRUE(ann.Inbox().empty());

  // Nobody in this room has number 9, so even the master is refused.
  ann.Send(Kick{.actor = 9});
  relay.Pump();
  EXPECT_EQ(ann.Last<Refused>().code, RefusalCode::UnknownPlayer);

  ann.Send(Kick{.actor = 2});
  relay.Pump();
  EXPECT_TRUE(bob.Last<Left>().kicked);
  // Those who stay, the master included, see the same PlayerLeft as after an ordinary departure;
  // the kicked flag goes to Bob alone.
  EXPECT_EQ(cid.Last<PlayerLeft>().actor, 2);
  EXPECT_EQ(ann.Last<PlayerLeft>().actor, 2);
  EXPECT_FALSE(bob.Disconnected());

  // The kicked player is out of the room but still connected.
  bob.Send(Spawn{.viewId = 2000, .templateName = "Player"});
  relay.Pump();
  // That an answer comes shows the connection still works; its code shows that the membership is
  // gone.
  EXPECT_EQ(bob.Last<Refused>().code, RefusalCode::NotInRoom);
}

}  // namespace
}  // namespace service
