/*
 * Drives the relay's rules for connections through FakeRelay and its clients: versions, time-outs,
 * limits, malformed input and counters. A test opens or connects clients, sends messages, lets
 * Pump run the relay, and reads what each client received with Last, All or Count. Time passes by
 * Advance, so a test can stand exactly on a limit and then step over it. Where the set-up itself
 * causes traffic, Clear or an earlier copy of the stats keeps it out of the result. The stats
 * tests at the end also check the text lines made from the counters.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "service/FakeRelay.h"

namespace service {
namespace {

using ::testing::HasSubstr;

TEST(Connection, ConnectIsWelcomedWithTheRelayClock) {
  FakeRelay relay;
  FakeClient& client = relay.Open();
  client.Send(Connect{.protocolVersion = PROTOCOL_VERSION, .appVersion = "v1", .nickname = "Ann"});
  relay.Pump();
  Welcome welcome = client.Last<Welcome>();
  EXPECT_EQ(welcome.protocolVersion, PROTOCOL_VERSION);
  EXPECT_EQ(welcome.relayTime, relay.Now());
  EXPECT_FALSE(client.Disconnected());
}

TEST(Connection, WrongVersionsAreRefusedWithAReasonAndDisconnected) {
  struct Case {
    uint16_t protocol;
    std::string app;
    RefusalCode code;
    const char* reason;
  };
  // PROTOCOL_VERSION is 3 here, so PROTOCOL_VERSION + 1 gives the 4 in the expected text. The
  // reasons spell these numbers out and have to be changed together with the constant.
  const Case cases[] = {
      {0, "v1", RefusalCode::ProtocolUnsupported, "protocol version 0 is not supported (3 to 3)"},
      // The first protocol sent states one message each; its clients cannot read the batches.
      {1, "v1", RefusalCode::ProtocolUnsupported, "protocol version 1 is not supported (3 to 3)"},
      // The second wrote every field of each batched state; its clients cannot read packed ones.
      {2, "v1", RefusalCode::ProtocolUnsupported, "protocol version 2 is not supported (3 to 3)"},
      {PROTOCOL_VERSION + 1, "v1", RefusalCode::ProtocolUnsupported, "protocol version 4 is not supported"},
      {PROTOCOL_VERSION, "v2", RefusalCode::VersionMismatch,
       "application version \"v2\" does not match the relay's \"v1\""},
      {PROTOCOL_VERSION, "", RefusalCode::VersionMismatch, "application version \"\""},
  };
  for (const Case& c : cases) {
    // Each case gets its own relay, so the refusal, the count of welcomes and the disconnect can
    // only come from this case's Connect.
    FakeRelay relay;
    FakeClient& client = relay.Open();
    client.Send(Connect{.protocolVersion = c.protocol, .appVersion = c.app, .nickname = "Ann"});
    relay.Pump();
    Refused refused = client.Last<Refused>();
    EXPECT_EQ(refused.request, MessageKind::Connect);
    EXPECT_EQ(refused.code, c.code);
    EXPECT_THAT(refused.reason, HasSubstr(c.reason));
    EXPECT_EQ(client.Count<Welcome>(), 0u);
    EXPECT_TRUE(client.Disconnected());
  }
}

TEST(Connection, RequestsBeforeConnectAndASecondConnectAreRefused) {
  FakeRelay relay;
  FakeClient& early = relay.Open();
  early.Send(JoinLobby{});
  relay.Pump();
  EXPECT_EQ(early.Last<Refused>().code, RefusalCode::NotConnected);
  EXPECT_EQ(early.Last<Refused>().request, MessageKind::JoinLobby);
  EXPECT_EQ(early.Count<LobbyJoined>(), 0u);

  FakeClient& client = relay.Connect("Ann");
  // This Connect is valid in itself and is refused only for being the second. Unlike a wrong
  // version, that does not end the connection.
  client.Send(Connect{.protocolVersion = PROTOCOL_VERSION, .appVersion = "v1", .nickname = "Ann"});
  relay.Pump();
  EXPECT_EQ(client.Last<Refused>().code, RefusalCode::AlreadyConnected);
  EXPECT_FALSE(client.Disconnected());
}

TEST(Connection, APeerThatNeverSendsConnectTimesOut) {
  FakeRelay relay(RelaySettings{.helloTimeout = 5});
  FakeClient& connected = relay.Connect("Ann");
  FakeClient& silent = relay.Open();
  // Exactly 5 s is still in time. The drop comes at 5.1 s, so the limit has to be passed, not just
  // reached.
  relay.Advance(5);
  relay.Pump();
  EXPECT_FALSE(silent.Disconnected());
  relay.Advance(0.1);
  relay.Pump();
  Dropped dropped = silent.Last<Dropped>();
  EXPECT_EQ(dropped.code, RefusalCode::Timeout);
  EXPECT_TRUE(dropped.disconnecting);
  EXPECT_EQ(dropped.reason, "no Connect within 5 s");
  EXPECT_TRUE(silent.Disconnected());
  // Ann has been quiet for the same 5.1 s, but her Connect was made, so the limit no longer
  // applies to her.
  EXPECT_FALSE(connected.Disconnected());
}

TEST(Connection, PeersBeyondTheLimitAreTurnedAway) {
  FakeRelay relay(RelaySettings{.maxPeers = 2});
  FakeClient& a = relay.Connect("Ann");
  relay.Connect("Bob");
  FakeClient& third = relay.Open();
  // The third client has sent nothing yet: it is turned away for opening a connection, not in
  // answer to a Connect.
  relay.Pump();
  EXPECT_EQ(third.Last<Dropped>().code, RefusalCode::RelayFull);
  EXPECT_THAT(third.Last<Dropped>().reason, HasSubstr("full (2 peers)"));
  EXPECT_TRUE(third.Disconnected());

  // With Ann gone only Bob counts towards the limit of 2, so the next client fits again.
  relay.Disconnect(a);
  FakeClient& fourth = relay.Connect("Dan");
  EXPECT_FALSE(fourth.Disconnected());
}

TEST(Connection, PingIsAnsweredWithTheClientTimeAndTheRelayTime) {
  FakeRelay relay;
  FakeClient& client = relay.Connect("Ann");
  // Moves the relay's clock on, so that a Pong carrying the time of the connection instead of the
  // present one would fail.
  relay.Advance(2.5);
  client.Send(Ping{.clientTime = 7.125});
  relay.Pump();
  Pong pong = client.Last<Pong>();
  EXPECT_EQ(pong.clientTime, 7.125);
  EXPECT_EQ(pong.relayTime, relay.Now());
}

TEST(Connection, MalformedMessagesAreDroppedCountedAndRepeatedOnesDisconnect) {
  FakeRelay relay(RelaySettings{.maxMalformed = 3});
  FakeClient& bystander = relay.ConnectInRoom("Ann", "Game1");
  FakeClient& client = relay.ConnectInRoom("Bob", "Game1");
  bystander.Clear();

  client.SendRaw({1, 250});  // one frame holding an unknown kind
  client.SendRaw({5, 1});    // a frame longer than the datagram
  relay.Pump();
  std::vector<Dropped> dropped = client.All<Dropped>();
  ASSERT_EQ(dropped.size(), 2u);
  EXPECT_EQ(dropped[0].code, RefusalCode::Malformed);
  EXPECT_FALSE(dropped[0].disconnecting);
  EXPECT_EQ(dropped[0].reason, "unknown message kind 250");
  EXPECT_THAT(dropped[1].reason, HasSubstr("frame 1: truncated"));
  EXPECT_FALSE(client.Disconnected());

  // A good message between bad ones still goes through.
  client.SendBatch({Ping{.clientTime = 1}});
  // The frame is whole, but its two bytes are the kind and a single byte of body, too short for
  // the time a Ping carries. It is the third malformed message, and reaching maxMalformed is
  // enough to be disconnected.
  client.SendRaw({2, static_cast<uint8_t>(MessageKind::Ping), 0});
  relay.Pump();
  EXPECT_EQ(client.Count<Pong>(), 1u);
  EXPECT_TRUE(client.Last<Dropped>().disconnecting);
  EXPECT_THAT(client.Last<Dropped>().reason, HasSubstr("too many malformed messages"));
  EXPECT_TRUE(client.Disconnected());
  EXPECT_EQ(relay.Core().Stats().malformed, 3u);
  // Bob joined the room second, which makes him actor 2; the bystander hears that he left although
  // he never asked to leave.
  EXPECT_EQ(bystander.Last<PlayerLeft>().actor, 2);
}

// A Call whose encoding is exactly `size` bytes.
Call CallOfSize(size_t size) {
  // The size asked for has to leave more than 127 bytes for the array: below that the extra length
  // byte is not there, and a size smaller than the empty call would wrap the unsigned subtraction.
  Call call{
      .viewId = 1000, .method = "Big", .target = CallTarget::Others, .targetActor = 0, .args = {Bytes{}}};
  // The empty call already includes one length byte for its array. If it took 20 bytes, a size of
  // 4096 would give an array of 4075: 20 + 1 + 4075 = 4096.
  size_t empty = Encode(call).size();
  call.args[0] = Bytes(size - empty - 1, 0);  // one more length byte once the array is over 127 bytes
  EXPECT_EQ(Encode(call).size(), size);
  return call;
}

TEST(Connection, MessagesOverFourKilobytesAreRefused) {
  FakeRelay relay;
  FakeClient& a = relay.ConnectInRoom("Ann", "Game1");
  FakeClient& b = relay.ConnectInRoom("Bob", "Game1");
  // Both calls below name view 1000, so it has to exist before they are sent.
  a.Send(Spawn{.viewId = 1000, .templateName = "Player"});

  a.Send(CallOfSize(MAX_MESSAGE_SIZE));
  a.Send(CallOfSize(MAX_MESSAGE_SIZE + 1));
  relay.Pump();
  // The call of exactly 4096 bytes arrives and the one of 4097 does not, so the limit itself is
  // still allowed.
  EXPECT_EQ(b.Count<Called>(), 1u);
  Dropped dropped = a.Last<Dropped>();
  EXPECT_EQ(dropped.code, RefusalCode::MessageTooLarge);
  EXPECT_EQ(dropped.reason, "message of 4097 bytes exceeds 4096");
  EXPECT_FALSE(a.Disconnected());
}

TEST(Connection, AClientOverTheMessageRateIsDisconnected) {
  FakeRelay relay(RelaySettings{.maxMessagesPerSecond = 10});
  FakeClient& a = relay.ConnectInRoom("Ann", "Game1");
  FakeClient& flooder = relay.ConnectInRoom("Bob", "Game1");
  a.Clear();
  // Puts a second between joining and the pings, so that Bob's messages from the set-up do not use
  // up part of his ten.
  relay.Advance(1);

  std::vector<Message> pings(10, Ping{.clientTime = 0});
  flooder.SendBatch(pings);
  relay.Advance(0.9);
  flooder.Send(Ping{.clientTime = 0});  // the eleventh within a second
  relay.Pump();
  // The first ten are within the limit and answered; the eleventh gets no Pong, only the Dropped
  // that ends the connection.
  EXPECT_EQ(flooder.Count<Pong>(), 10u);
  EXPECT_EQ(flooder.Last<Dropped>().code, RefusalCode::RateLimited);
  EXPECT_EQ(flooder.Last<Dropped>().reason, "more than 10 messages in one second");
  EXPECT_TRUE(flooder.Disconnected());

  EXPECT_EQ(a.Last<PlayerLeft>().actor, 2);
  // The rate is counted per client: Ann can still send after Bob has used up his.
  a.Send(Ping{.clientTime = 0});
  relay.Pump();
  EXPECT_FALSE(a.Disconnected());
}

TEST(Connection, TheRateWindowStartsAgainEverySecond) {
  FakeRelay relay(RelaySettings{.maxMessagesPerSecond = 10});
  FakeClient& client = relay.Connect("Ann");
  relay.Advance(1);
  // Sends the full ten at 1 s steps, so each batch stands just where a new window begins. Pump
  // runs once, after the loop, so the 50 answers also show that messages count for the time they
  // were sent, not for the time of the Pump.
  for (int second = 0; second < 5; ++second) {
    client.SendBatch(std::vector<Message>(10, Ping{.clientTime = 0}));
    relay.Advance(1);
  }
  relay.Pump();
  EXPECT_EQ(client.Count<Pong>(), 50u);
  EXPECT_FALSE(client.Disconnected());
}

TEST(Connection, ADisconnectedPlayerLeavesItsRoom) {
  FakeRelay relay;
  FakeClient& a = relay.ConnectInRoom("Ann", "Game1");
  FakeClient& b = relay.ConnectInRoom("Bob", "Game1");
  a.Clear();
  relay.Disconnect(b);
  relay.Pump();
  EXPECT_EQ(a.Last<PlayerLeft>().actor, 2);
  EXPECT_EQ(relay.Core().Stats().peers, 1u);
}

TEST(Stats, CountTrafficAndFormatALine) {
  FakeRelay relay;
  FakeClient& a = relay.ConnectInRoom("Ann", "Game1");
  relay.ConnectInRoom("Bob", "Game1");
  // The counters run from the start of the relay and already hold the two joins, so the test
  // compares differences.
  RelayStats before = relay.Core().Stats();
  a.Send(Ping{.clientTime = 0});
  a.Send(JoinRoom{.name = "Nowhere"});
  relay.Pump();
  RelayStats now = relay.Core().Stats();
  EXPECT_EQ(now.peers, 2u);
  EXPECT_EQ(now.rooms, 1u);
  EXPECT_EQ(now.messagesIn - before.messagesIn, 2u);
  EXPECT_EQ(now.datagramsIn - before.datagramsIn, 2u);
  // The Pong and the Refused are two messages but leave in one datagram: answers to the same
  // client within a Pump are batched, while the two Sends came in as two datagrams.
  EXPECT_EQ(now.messagesOut - before.messagesOut, 2u);
  EXPECT_EQ(now.datagramsOut - before.datagramsOut, 1u);
  EXPECT_EQ(now.refused - before.refused, 1u);
  EXPECT_GT(now.bytesOut, before.bytesOut);

  RelayStats later = now;
  // Over the 3 s passed to StatsLine these become rates: 300 / 3 = 100 and 600 / 3 = 200 messages,
  // 9000 / 3 = 3000 and 12000 / 3 = 4000 bytes. Malformed, refused and disconnected are printed as
  // totals, not rates.
  later.messagesIn += 300;
  later.bytesIn += 9000;
  later.messagesOut += 600;
  later.bytesOut += 12000;
  EXPECT_EQ(StatsLine(later, now, 3),
            "peers 2 rooms 1 in 100 msg/s 3000 B/s out 200 msg/s 4000 B/s malformed 0 refused " +
                std::to_string(now.refused) + " disconnected 0");
}

TEST(RelayStats, TheConnectionsLineShowsPendingAndRefusedConnections) {
  // Every counter has a different value, so two of them swapped in the line would show.
  const WireCounters wire{.peersStalled = 5,
                          .connectsWithoutCookie = 40,
                          .connectsOverShare = 3,
                          .connectsOverRate = 12,
                          .halfOpenReset = 1};
  EXPECT_EQ(ConnectionsLine(wire, 2),
            "pending 2 connects refused cookie 40 share 3 rate 12 half-open reset 1 stalled 5");
}

}  // namespace
}  // namespace service
