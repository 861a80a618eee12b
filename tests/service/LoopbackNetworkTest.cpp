/*
 * Checks that a simulated network delays, loses, repeats and reorders messages as its link
 * conditions say, and that the reliable channel hides all of this but the delay. Sim ties the
 * pieces together: a step advances the network to the new time and then polls the peers, whose
 * inboxes record each message with its arrival time. The random draws follow from the seed given
 * to Sim, so a test's outcome repeats from run to run.
 */
#include <gtest/gtest.h>
#include <optional>

#include <algorithm>
#include <deque>
#include <string>
#include <variant>
#include <vector>

#include "service/LoopbackNetwork.h"
#include "service/TransportPeer.h"

namespace service {
namespace {

constexpr double STEP = 1.0 / 60;
constexpr int32_t ANN_VIEW = VIEW_ID_BLOCK + 1;

// A loopback network and its clients, stepped in lockstep at 60 frames a second.
struct Sim {
  Sim(uint64_t seed, int clientCount, LinkConditions conditions = {}) : network(seed) {
    for (int i = 0; i < clientCount; ++i) {
      clients.push_back(&network.AddClient(conditions));
      peers.emplace_back(*clients.back());
    }
  }

  void Step() {
    // Time is computed from the step count, not summed, so rounding doesn't build up; step 60
    // gives 1 second. The network moves first so that the peers poll what has become due by now.
    now = ++step * STEP;
    network.Advance(now);
    for (TransportPeer& peer : peers) peer.Poll(now);
  }
  void Steps(int count) {
    for (int i = 0; i < count; ++i) Step();
  }

  // Everyone connected and welcomed, client 0 ("Ann", actor 1) owning view ANN_VIEW in room "Arena" with
  // the others; inboxes as they are.
  void GatherInRoom() {
    // Needs two or more clients, since peers[1] is read below. Each exchange gets a fixed two
    // steps, so slow conditions are set after this call, not before it.
    for (LoopbackClient* client : clients) client->Connect();
    Steps(2);
    for (size_t i = 0; i < peers.size(); ++i) {
      ASSERT_TRUE(peers[i].Connected());
      peers[i].Send(Connect{
          .protocolVersion = PROTOCOL_VERSION, .appVersion = "v1", .nickname = "Player" + std::to_string(i)});
    }
    Steps(2);
    peers[0].Send(CreateRoom{.name = "Arena", .maxPlayers = 16, .visible = true, .open = true});
    Steps(2);
    for (size_t i = 1; i < peers.size(); ++i) peers[i].Send(JoinRoom{.name = "Arena"});
    Steps(2);
    peers[0].Send(Spawn{.viewId = ANN_VIEW, .templateName = "Player"});
    Steps(2);
    for (TransportPeer& peer : peers) ASSERT_EQ(peer.Count<Joined>(), 1u);
    ASSERT_EQ(peers[1].Count<Spawned>(), 1u);
  }

  // Declared before the peers built on its clients, so it is destroyed after them.
  LoopbackNetwork network;
  std::vector<LoopbackClient*> clients;
  std::deque<TransportPeer> peers;
  int step = 0;
  double now = 0;
};

Stream Sample(uint32_t sequence) {
  return Stream{.viewId = ANN_VIEW, .sequence = sequence, .data = Bytes(14, static_cast<uint8_t>(sequence))};
}

// Three players on rough links: connecting, a room, a spawn, a state stream and pings, on a fixed
// timetable. The log holds every message every client received, with when.
std::string ScriptedRun(uint64_t seed, int& streamed) {
  Sim sim(seed, 3, {.latency = 0.03, .jitter = 0.05, .loss = 0.2, .duplicate = 0.1, .reorder = 0.1});
  for (LoopbackClient* client : sim.clients) client->Connect();
  uint32_t sequence = 0;
  for (int step = 1; step <= 600; ++step) {
    sim.Step();
    // Stages lie 30 steps apart, half a second, which leaves time for the delays and repeats of
    // the one before.
    if (step == 30) {
      for (TransportPeer& peer : sim.peers)
        peer.Send(Connect{.protocolVersion = PROTOCOL_VERSION, .appVersion = "v1", .nickname = "P"});
    }
    if (step == 60)
      sim.peers[0].Send(CreateRoom{.name = "Arena", .maxPlayers = 8, .visible = true, .open = true});
    if (step == 90) {
      sim.peers[1].Send(JoinRoom{.name = "Arena"});
      sim.peers[2].Send(JoinRoom{.name = "Arena"});
    }
    if (step == 120) sim.peers[0].Send(Spawn{.viewId = ANN_VIEW, .templateName = "Player"});
    // Steps 153 to 600 in threes make 150 samples.
    if (step > 150 && step % 3 == 0) sim.peers[0].Send(Sample(++sequence));
    if (step > 150 && step % 7 == 0) sim.peers[1].Send(Ping{.clientTime = sim.now});
  }
  std::string log;
  for (size_t i = 0; i < sim.peers.size(); ++i) {
    for (const Arrival& a : sim.peers[i].Inbox()) {
      // Each line holds the client, arrival time, kind and encoded bytes, so a change in timing,
      // order or content makes the logs differ.
      log += std::to_string(i) + " " + std::to_string(a.time) + " " + KindName(KindOf(a.message));
      for (uint8_t byte : Encode(a.message)) log += " " + std::to_string(byte);
      log += "\n";
    }
  }
  streamed = static_cast<int>(sim.peers[1].States().size());
  return log;
}

TEST(LoopbackNetwork, TheSameSeedGivesTheSameDeliveriesAndAnotherSeedOthers) {
  int streamed = 0;
  std::string first = ScriptedRun(7, streamed);
  // About 150 samples, a fifth of them lost, a tenth repeated.
  EXPECT_GT(streamed, 90);
  EXPECT_LT(streamed, 150);
  int again = 0;
  EXPECT_EQ(ScriptedRun(7, again), first);
  EXPECT_EQ(again, streamed);
  int other = 0;
  // The script is the same, so only the network's random draws can make the logs differ.
  EXPECT_NE(ScriptedRun(8, other), first);
}

TEST(LoopbackNetwork, TheReliableChannelKeepsOrderAndLosesNothingUnderJitter) {
  // Everything the unreliable channel can suffer, and jitter far above the spacing of the pings.
  Sim sim(3, 1, {.latency = 0.05, .jitter = 0.3, .loss = 0.5, .duplicate = 0.5, .reorder = 0.5});
  sim.clients[0]->Connect();
  sim.Steps(60);
  ASSERT_TRUE(sim.peers[0].Connected());
  sim.peers[0].Send(Connect{.protocolVersion = PROTOCOL_VERSION, .appVersion = "v1", .nickname = "Ann"});
  // The pings don't wait for the Welcome: the Connect sent just before must be handled first,
  // which itself relies on the order being kept.
  for (int i = 0; i < 200; ++i) {
    sim.peers[0].Send(Ping{.clientTime = static_cast<double>(i)});
    sim.Step();
  }
  sim.Steps(60);
  std::vector<double> times;
  for (const Pong& pong : sim.peers[0].All<Pong>()) times.push_back(pong.clientTime);
  std::vector<double> expected;
  for (int i = 0; i < 200; ++i) expected.push_back(i);
  EXPECT_EQ(times, expected);
  EXPECT_EQ(sim.peers[0].Count<Welcome>(), 1u);
}

TEST(LoopbackNetwork, ALostReliableDatagramArrivesLateAndTheNextOnesWaitBehindIt) {
  const LinkConditions link{.latency = 0.05, .loss = 0.3, .duplicate = 0.3};
  Sim sim(5, 1, link);
  sim.clients[0]->Connect();
  sim.Steps(60);
  ASSERT_TRUE(sim.peers[0].Connected());
  sim.peers[0].Send(Connect{.protocolVersion = PROTOCOL_VERSION, .appVersion = "v1", .nickname = "Ann"});
  sim.Steps(60);
  for (int i = 0; i < 100; ++i) {
    // The pong brings this time back, so arrival minus clientTime is the round trip.
    sim.peers[0].Send(Ping{.clientTime = sim.now});
    sim.Step();
  }
  sim.Steps(60);
  // Every pong once and in order; some a retransmission late, and none of them sooner than the one
  // before.
  std::vector<double> sent, arrived;
  for (const Arrival& a : sim.peers[0].Inbox()) {
    if (const auto* pong = std::get_if<Pong>(&a.message)) {
      sent.push_back(pong->clientTime);
      arrived.push_back(a.time);
    }
  }
  ASSERT_EQ(sent.size(), 100u);
  EXPECT_TRUE(std::is_sorted(sent.begin(), sent.end()));
  EXPECT_TRUE(std::is_sorted(arrived.begin(), arrived.end()));
  int late = 0;
  for (size_t i = 0; i < sent.size(); ++i) {
    // Two trips of 0.05 make 0.1 seconds, or six steps. Half a step of slack absorbs rounding yet
    // still catches an arrival one step early.
    EXPECT_GE(arrived[i] - sent[i], 2 * link.latency - STEP / 2);
    // Counts round trips longer by at least one retransmission, including pongs held up behind
    // another.
    if (arrived[i] - sent[i] >= 2 * link.latency + link.RetransmitDelay() - STEP / 2) ++late;
  }
  EXPECT_GT(late, 10);
}

TEST(LoopbackNetwork, TheUnreliableChannelLosesRepeatsAndReordersAtItsRates) {
  struct Case {
    LinkConditions toBob;
    double received;  // share of the samples Bob gets, copies included
    double late;      // share arriving after a newer one
  };
  // The expected share is (1 - loss) * (1 + duplicate); the last case gives 0.9 * 1.1 = 0.99.
  const Case cases[] = {
      {{.loss = 0.25}, 0.75, 0},
      {{.duplicate = 0.2}, 1.2, 0},
      {{.reorder = 0.15}, 1, 0.15},
      {{.latency = 0.1, .loss = 0.1, .duplicate = 0.1}, 0.99, 0},
  };
  const int samples = 2000;
  for (const Case& c : cases) {
    Sim sim(11, 2);
    sim.GatherInRoom();
    // Only the hop from the relay to Bob turns rough, and only after the setup, so the rates
    // measured are those of one direction of one link.
    sim.clients[1]->SetConditions(Direction::ToClient, c.toBob);
    for (int i = 1; i <= samples; ++i) {
      sim.peers[0].Send(Sample(i));
      sim.Steps(3);
    }
    sim.Steps(30);
    int received = 0, late = 0;
    // Tags wrap at 256; the samples a reordering overtakes are never that far behind.
    std::optional<uint8_t> newest;
    for (const StreamState& s : sim.peers[1].States()) {
      ++received;
      // The signed 8-bit difference survives the wrap: tag 2 after 254 gives 4, newer, and 254
      // after 2 gives -4, late. A copy gives 0 and counts as neither.
      const auto ahead = static_cast<int8_t>(s.tag - newest.value_or(s.tag));
      if (ahead < 0) ++late;
      if (!newest || ahead > 0) newest = s.tag;
    }
    EXPECT_NEAR(received / double(samples), c.received, 0.04) << c.toBob.loss << " " << c.toBob.duplicate;
    EXPECT_NEAR(late / double(samples), c.late, 0.03) << c.toBob.reorder;
  }
}

TEST(LoopbackNetwork, OpeningAndClosingTakeARoundTrip) {
  Sim sim(1, 1, {.latency = 0.1});
  sim.clients[0]->Connect();
  EXPECT_EQ(sim.clients[0]->State(), TransportState::Connecting);
  while (!sim.peers[0].Connected() && sim.step < 100) sim.Step();
  // 0.1 seconds each way make 0.2, or 12 steps. The cap of 100 steps turns a connection that never
  // opens into a failure instead of an endless loop.
  EXPECT_NEAR(sim.now, 0.2, STEP);
  EXPECT_EQ(sim.network.Core().Stats().peers, 1u);

  double closing = sim.now;
  sim.clients[0]->Disconnect();
  EXPECT_EQ(sim.clients[0]->State(), TransportState::Disconnecting);
  while (!sim.peers[0].Ended() && sim.step < 100) sim.Step();
  ASSERT_TRUE(sim.peers[0].Ended());
  EXPECT_NEAR(sim.now - closing, 0.2, STEP);
  EXPECT_EQ(sim.peers[0].Ended()->cause, DisconnectCause::Requested);
  EXPECT_EQ(sim.clients[0]->State(), TransportState::Disconnected);
  EXPECT_EQ(sim.network.Core().Stats().peers, 0u);
}

TEST(LoopbackNetwork, TheRelaysLastWordsArriveBeforeItCloses) {
  Sim sim(1, 1, {.latency = 0.05, .jitter = 0.05});
  sim.clients[0]->Connect();
  sim.Steps(20);
  // The relay takes "v1" in the other tests, so "v9" is refused and the connection closed.
  sim.peers[0].Send(Connect{.protocolVersion = PROTOCOL_VERSION, .appVersion = "v9", .nickname = "Ann"});
  sim.Steps(20);
  ASSERT_TRUE(sim.peers[0].Ended());
  EXPECT_EQ(sim.peers[0].Ended()->cause, DisconnectCause::ClosedByRelay);
  ASSERT_EQ(sim.peers[0].Count<Refused>(), 1u);
  EXPECT_EQ(sim.peers[0].All<Refused>()[0].code, RefusalCode::VersionMismatch);
  EXPECT_FALSE(sim.peers[0].Send(Ping{}));

  // A new connection gets a new handle and starts afresh.
  PeerId first = sim.clients[0]->Peer();
  sim.clients[0]->Connect();
  sim.Steps(20);
  EXPECT_TRUE(sim.peers[0].Connected());
  EXPECT_NE(sim.clients[0]->Peer(), first);
}

}  // namespace
}  // namespace service
