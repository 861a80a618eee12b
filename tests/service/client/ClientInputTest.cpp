/*
 * Puts one client in a world of its own and plays the relay by hand, so a test decides which bytes
 * and events the client gets. What a test pushes waits in the scripted transport until Step() lets
 * the client poll, and what the client sends is decoded and kept. EnterRoom() brings the client
 * into a room with one ball; the tests then feed it bad messages, which may cost no more than a
 * log line, or end the connection, which must clear the room.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "engine/World.h"
#include "engine/templates/ComponentRegistry.h"
#include "service/ClientTransport.h"
#include "service/Framing.h"
#include "service/Protocol.h"
#include "service/client/NetworkClient.h"
#include "service/client/Probe.h"

namespace service {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A transport on which the test plays the relay: what the client sends is kept, what the test pushes
// arrives at the next Poll.
class ScriptedTransport : public ClientTransport {
 public:
  void Connect() override { state_ = TransportState::Connecting; }
  // Decodes as the relay would, so `sent` holds messages rather than bytes; a frame that does not
  // decode is left out. Unless the state is Connected, nothing is kept and the client gets false.
  bool Send(Channel, std::span<const uint8_t> datagram) override {
    if (state_ != TransportState::Connected) return false;
    for (std::span<const uint8_t> frame : SplitFrames(datagram).messages) {
      std::string error;
      if (std::optional<Message> m = Decode(frame, Direction::ToRelay, error)) sent.push_back(*m);
    }
    return true;
  }
  // Empties the queue as it hands it over, so each event is delivered once, in the order pushed.
  std::vector<TransportEvent> Poll(double) override {
    std::vector<TransportEvent> events(pending_.begin(), pending_.end());
    pending_.clear();
    return events;
  }
  // Goes no further than Disconnecting: the closing event comes only when the test calls End().
  void Disconnect() override { state_ = TransportState::Disconnecting; }
  TransportState State() const override { return state_; }

  void Open() {
    // The state changes now, but the client learns of it from the event at its next Poll; End()
    // works the same way.
    state_ = TransportState::Connected;
    pending_.push_back({.type = TransportEventType::Connected});
  }
  void Push(const Message& message) {
    std::vector<uint8_t> datagram;
    AppendFrame(datagram, Encode(message));
    PushRaw(datagram);
  }
  void PushRaw(std::vector<uint8_t> datagram) {
    pending_.push_back({.type = TransportEventType::Received, .bytes = std::move(datagram)});
  }
  void End(DisconnectCause cause, std::string reason) {
    state_ = TransportState::Disconnected;
    pending_.push_back(
        {.type = TransportEventType::Disconnected, .cause = cause, .reason = std::move(reason)});
  }

  std::vector<Message> sent;

 private:
  TransportState state_ = TransportState::Disconnected;
  std::deque<TransportEvent> pending_;
};

std::vector<uint8_t> Framed(std::vector<uint8_t> message) {
  std::vector<uint8_t> datagram;
  AppendFrame(datagram, message);
  return datagram;
}

class ClientInput : public ::testing::Test {
 protected:
  // Probe is registered before any spawn arrives, because the balls built here are expected to
  // carry one.
  ClientInput() : world({.name = "solo", .settings = {{"content.dir", TestContentDir()}}}) {
    world.Get<engine::ComponentRegistry>().Register<Probe>("Probe");
  }

  NetworkClient& Client() { return world.Get<NetworkClient>(); }
  void Step() { world.Step(1.0 / 60); }
  // Connected and in room "Game1" as actor 2, with the master's ball (view 1001).
  void EnterRoom() {
    ASSERT_TRUE(Client().Connect(transport, "v1", "Bob"));
    transport.Open();
    // This step delivers Connected, and the client answers with its Connect message, which has to
    // be the first thing it sends.
    Step();
    ASSERT_FALSE(transport.sent.empty());
    EXPECT_EQ(KindOf(transport.sent.front()), MessageKind::Connect);
    // These three wait in the queue and are handled in order within one step, so the client is in
    // the room by the time the spawn is read.
    transport.Push(Welcome{.protocolVersion = PROTOCOL_VERSION, .relayTime = 50});
    transport.Push(Joined{
        .name = "Game1", .actor = 2, .master = 1, .maxPlayers = 4, .players = {{1, "Ann"}, {2, "Bob"}}});
    transport.Push(Spawned{.sender = 1, .viewId = 1001, .owner = 1, .templateName = "Ball"});
    Step();
    ASSERT_TRUE(Client().InRoom());
    ASSERT_NE(Client().FindView(1001), nullptr);
  }
  bool Logged(std::string_view text) {
    // Searches every line the logger holds, so text logged by an earlier step also matches. Cases
    // that share a log need texts of their own.
    for (const engine::LogLine& line : world.logger().Lines()) {
      if (line.text.find(text) != std::string::npos) return true;
    }
    return false;
  }

  ScriptedTransport transport;  // outlives the world, whose client borrows it
  engine::World world;
};

TEST_F(ClientInput, NothingARelaySendsCanBreakTheClient) {
  EnterRoom();
  // Some of the lines looked for, such as the one for an unknown view, are logged at debug level.
  world.logger().SetMinimumLevel(engine::LogLevel::Debug);
  // A valid Pong with one byte too many, so only the check for leftover bytes can refuse it.
  std::vector<uint8_t> trailing = Encode(Pong{.clientTime = 1, .relayTime = 2});
  trailing.push_back(0);
  std::vector<uint8_t> tableCall = Encode(Called{.sender = 1,
                                                 .viewId = 1001,
                                                 .method = "Note",
                                                 .args = {Value(PropertyTable{{"a", Value(int32_t{1})}})}});
  struct Case {
    const char* label;
    std::vector<uint8_t> datagram;
    const char* logged;
  };
  // The first two skip Framed() because the framing itself is wrong: 0 announces an empty message,
  // and 5 announces five bytes where two follow. In the unreadable sample, sender 1 with offset 1
  // means view 1001, so it names a ball that exists and fails on its data.
  const Case cases[] = {
      {"empty message", {0}, "empty message"},
      {"cut frame", {5, 1, 2}, "dropped the rest of a datagram from the relay"},
      {"unknown kind", Framed({200}), "unknown message kind 200"},
      {"a client's message", Framed(Encode(Ping{.clientTime = 1})), "Ping is not sent to clients"},
      {"bytes after the last field", Framed(trailing), "bytes after the last field"},
      {"a table argument", Framed(tableCall), "call Note on view 1001 dropped: value 1 is a table"},
      {"wrong argument type",
       Framed(Encode(Called{.sender = 1, .viewId = 1001, .method = "Note", .args = {Value(int32_t{4})}})),
       "arguments (int) do not match (string)"},
      {"unknown view", Framed(Encode(Called{.sender = 1, .viewId = 7777, .method = "Note"})),
       "call Note for unknown view 7777 dropped"},
      {"unreadable sample",
       Framed(
           Encode(StreamBatch{.states = {{.sender = {1}, .viewOffset = {1}, .tag = 1, .data = {9, 9, 9}}}})),
       "stream sample for view 1001 dropped"},
      {"unknown template",
       Framed(Encode(Spawned{.sender = 1, .viewId = 1002, .owner = 1, .templateName = "Nope"})),
       "spawn of Nope as view 1002 from actor 1 could not be built here"},
      {"view twice", Framed(Encode(Spawned{.sender = 1, .viewId = 1001, .owner = 1, .templateName = "Ball"})),
       "view 1001 is already here"},
      {"destroy of nothing", Framed(Encode(Destroyed{.sender = 1, .viewId = 4242})),
       "destroy of unknown view 4242"},
  };
  for (const Case& c : cases) {
    transport.PushRaw(c.datagram);
    Step();
    EXPECT_TRUE(Logged(c.logged)) << c.label;
    EXPECT_TRUE(Client().InRoom()) << c.label;
  }
  // The table and int calls both name Note on this ball, so an empty list shows that neither
  // reached the handler.
  EXPECT_THAT(Client().FindView(1001)->GetComponent<Probe>()->heard, IsEmpty());
  EXPECT_EQ(Client().FindView(1002), nullptr);

  transport.Push(
      Called{.sender = 1, .viewId = 1001, .method = "Note", .args = {Value(std::string("still here"))}});
  Step();
  EXPECT_THAT(Client().FindView(1001)->GetComponent<Probe>()->heard, ElementsAre("still here@1"));
}

TEST_F(ClientInput, ARelayThatCannotBeReachedFailsTheConnectionWithTheTransportsReason) {
  std::optional<NetFailure> failed;
  auto onFailed = Client().ConnectionFailed.Subscribe([&](const NetFailure& f) { failed = f; });
  ASSERT_TRUE(Client().Connect(transport, "v1", "Bob"));
  // The transport ends without having opened, so this is a failed connection and not a lost one.
  // The reason is the transport's own, and no code comes with it.
  transport.End(DisconnectCause::ConnectFailed, "no answer from 127.0.0.1:5055");
  Step();
  ASSERT_TRUE(failed.has_value());
  EXPECT_FALSE(failed->code.has_value());
  EXPECT_EQ(failed->reason, "no answer from 127.0.0.1:5055");
  EXPECT_EQ(Client().State(), ClientState::Disconnected);
}

TEST_F(ClientInput, ALostConnectionEndsTheRoomHere) {
  EnterRoom();
  std::optional<NetFailure> lost;
  auto onLost = Client().ConnectionLost.Subscribe([&](const NetFailure& f) { lost = f; });
  transport.End(DisconnectCause::Lost, "the relay stopped answering");
  Step();
  ASSERT_TRUE(lost.has_value());
  EXPECT_EQ(lost->reason, "the relay stopped answering");
  EXPECT_EQ(Client().State(), ClientState::Disconnected);
  EXPECT_EQ(Client().FindView(1001), nullptr);
  EXPECT_THAT(Client().Players(), IsEmpty());
  // The Welcome carried relayTime 50, so 0 shows that the relay's time was given up along with the
  // room.
  EXPECT_EQ(Client().Time(), 0);
}

}  // namespace
}  // namespace service
