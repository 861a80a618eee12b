/*
 * Checks remote calls between three simulated clients that share a ball: whom a call reaches, who
 * may make it, and what becomes of one that cannot run. A caller's own copy runs inside RPC(),
 * while the others hear of it only as the simulation runs, so tests look either straight after the
 * call or 0.2 seconds later. Client indexes count from 0 and actors from 1, so client 1 is actor
 * 2.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "service/client/NetViewComponent.h"
#include "service/client/NetworkClient.h"
#include "service/client/Probe.h"
#include "support/Simulation.h"

namespace service {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Ann (actor 1, master), Bob (2) and Cid (3), each with Ann's ball (view 1001).
class ClientCalls : public ::testing::Test {
 protected:
  // The wait matters: BallOf and Heard dereference what they look up, so clients 1 and 2 need
  // their copies before a test body starts.
  ClientCalls() : sim(RoomOptionsFor(3)) {
    sim.AllInRoom("Game1");
    sim.Client(0).Instantiate("Ball", {}, {});
    sim.RunUntil([&] { return ProbeOf(sim, 1, 1001) && ProbeOf(sim, 2, 1001); });
  }

  NetViewComponent& BallOf(size_t i) { return *sim.Client(i).FindView(1001); }
  std::vector<std::string>& Heard(size_t i) { return ProbeOf(sim, i, 1001)->heard; }

  sim::Simulation sim;
};

TEST_F(ClientCalls, EachTargetReachesItsPlayers) {
  struct Case {
    core::RpcTarget target;
    std::vector<bool> reached;  // Ann, Bob (the caller), Cid
  };
  const Case cases[] = {
      {core::RpcTarget::All, {true, true, true}},
      {core::RpcTarget::Others, {true, false, true}},
      {core::RpcTarget::MasterClient, {true, false, false}},
      {core::RpcTarget::AllBuffered, {true, true, true}},
  };
  for (const Case& c : cases) {
    for (size_t i = 0; i < 3; ++i) Heard(i).clear();
    BallOf(1).RPC("Note", c.target, std::string("hi"));
    // Read before the simulation moves, so it is true only if Bob's own handler ran inside RPC().
    // For Others and MasterClient it must stay false.
    const bool ranAtOnce = !Heard(1).empty();
    sim.RunFor(0.2);
    const int target = static_cast<int>(c.target);
    EXPECT_EQ(ranAtOnce, c.reached[1]) << "target " << target;
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(Heard(i), c.reached[i] ? std::vector<std::string>{"hi@2"} : std::vector<std::string>{})
          << "target " << target << ", client " << i;
    }
  }
}

TEST_F(ClientCalls, ACallToOnePlayerReachesOnlyThatPlayer) {
  BallOf(0).RPCToPlayer("Note", 3, std::string("UpdStateOnNew"));
  sim.RunFor(0.2);
  EXPECT_THAT(Heard(0), IsEmpty());
  EXPECT_THAT(Heard(1), IsEmpty());
  EXPECT_THAT(Heard(2), ElementsAre("UpdStateOnNew@1"));

  BallOf(0).RPCToPlayer("Note", 1, std::string("self"));
  sim.RunFor(0.2);
  EXPECT_THAT(Heard(0), ElementsAre("self@1"));
}

TEST_F(ClientCalls, ACallWhoseArgumentsDoNotMatchTheHandlerIsDroppedWithALogLine) {
  BallOf(1).RPC("Note", core::RpcTarget::All, int32_t{5});
  // 1.5 is a double and the handler takes (int, float), so this call is dropped rather than
  // narrowed. The next one, with 1.5f, gets through.
  BallOf(1).RPC("Pair", core::RpcTarget::Others, int32_t{2}, 1.5);
  BallOf(1).RPC("Pair", core::RpcTarget::Others, int32_t{2}, 1.5f);
  sim.RunFor(0.2);
  EXPECT_THAT(Heard(0), ElementsAre("Pair 2 1.500000"));
  EXPECT_THAT(Heard(1), IsEmpty());
  EXPECT_TRUE(Logged(sim, 1, "call Note on view 1001 dropped: arguments (int) do not match (string)"));
  EXPECT_TRUE(Logged(sim, 0, "call Note on view 1001 dropped: arguments (int) do not match (string)"));
  EXPECT_TRUE(
      Logged(sim, 2, "call Pair on view 1001 dropped: arguments (int, double) do not match (int, float)"));
  BallOf(1).RPC("Nobody", core::RpcTarget::Others);
  sim.RunFor(0.2);
  EXPECT_TRUE(Logged(sim, 0, "call Nobody on view 1001 dropped: no handler"));
}

TEST_F(ClientCalls, ACallForAViewThisClientDoesNotHaveIsDroppedWithADebugLine) {
  sim.World(2).logger().SetMinimumLevel(engine::LogLevel::Debug);
  // From here on BallOf(2) and Heard(2) have no view to dereference, so Cid's side is checked
  // through the log alone.
  sim.World(2).Destroy(BallOf(2).gameObject());
  sim.Step();
  BallOf(0).RPC("Note", core::RpcTarget::Others, std::string("lost"));
  sim.RunFor(0.2);
  EXPECT_TRUE(Logged(sim, 2, "call Note for unknown view 1001 dropped"));
  EXPECT_THAT(Heard(1), ElementsAre("lost@1"));
}

TEST_F(ClientCalls, TheHandlerSeesWhoSentTheCall) {
  std::vector<int> senders;
  BallOf(0).On<>("Ping", core::RpcFrom::Anybody,
                 std::function<void()>([&] { senders.push_back(BallOf(0).CallInfo().senderActor); }));
  BallOf(2).RPC("Ping", core::RpcTarget::MasterClient);
  BallOf(0).RPC("Ping", core::RpcTarget::All);
  sim.RunFor(0.2);
  // Cid called first, but that call reaches Ann only when the simulation runs, while her own runs
  // inside RPC(); hence 1 before 3.
  EXPECT_EQ(senders, (std::vector<int>{1, 3}));
}

// Ann's "Seat" handler, on every client, calls "Board" for all when it runs on Ann's own: the others
// hear the two in the order they ran on Ann's client, the outer call first.
TEST_F(ClientCalls, ACallMadeByAHandlerReachesTheOthersAfterTheCallThatRanIt) {
  std::vector<std::vector<std::string>> heard(3);
  for (size_t i = 0; i < 3; ++i) {
    NetViewComponent& ball = BallOf(i);
    ball.On<>("Seat", core::RpcFrom::MasterClient, std::function<void()>([&heard, &ball, i] {
                heard[i].push_back("Seat");
                // Only Ann's copy calls on. Seat is still running at this point, so Board is made
                // before the outer RPC() has returned, and still must not overtake it on the way
                // to the others.
                if (i == 0) ball.RPC("Board", core::RpcTarget::All);
              }));
    ball.On<>("Board", core::RpcFrom::Owner,
              std::function<void()>([&heard, i] { heard[i].push_back("Board"); }));
  }
  BallOf(0).RPC("Seat", core::RpcTarget::All);
  sim.RunFor(0.2);
  for (size_t i = 0; i < 3; ++i) EXPECT_THAT(heard[i], ElementsAre("Seat", "Board")) << "client " << i;
}

// Bob's ball, whose handlers each say who may call them: its owner (Bob), the master client (Ann), or
// anybody. Every player calls each of them on every client; the calls from anybody else are dropped
// before the handler runs, wherever they arrive, the caller's own client included, and counted.
TEST_F(ClientCalls, AHandlerHearsOnlyTheSendersItAllows) {
  sim.Client(1).Instantiate("Ball", {}, {});
  ASSERT_TRUE(sim.RunUntil([&] { return sim.Client(0).FindView(2001) && sim.Client(2).FindView(2001); }));
  std::vector<std::vector<std::string>> heard(3);
  for (size_t i = 0; i < 3; ++i) {
    NetViewComponent& ball = *sim.Client(i).FindView(2001);
    for (auto [name, from] :
         {std::pair{"Owned", core::RpcFrom::Owner}, std::pair{"Mastered", core::RpcFrom::MasterClient},
          std::pair{"Open", core::RpcFrom::Anybody}}) {
      ball.On<>(name, from, std::function<void()>([&heard, &ball, i, name = std::string(name)] {
                  heard[i].push_back(name + "@" + std::to_string(ball.CallInfo().senderActor));
                }));
    }
  }
  for (size_t caller = 0; caller < 3; ++caller) {
    for (const char* name : {"Owned", "Mastered", "Open"}) {
      sim.Client(caller).FindView(2001)->RPC(name, core::RpcTarget::All);
    }
    // Keeps the callers apart. Without it each client would run its own calls at once, ahead of
    // earlier callers' calls still on their way, and the order below would differ between clients.
    sim.RunFor(0.2);
  }
  for (size_t i = 0; i < 3; ++i) {
    // Of nine calls five run: Ann (1) gets through to Mastered and Open, Bob (2) to Owned and
    // Open, Cid (3) to Open alone. The refused four are one from Ann, one from Bob and two from
    // Cid.
    EXPECT_THAT(heard[i], ElementsAre("Mastered@1", "Open@1", "Owned@2", "Open@2", "Open@3"))
        << "client " << i;
    EXPECT_EQ(sim.Client(i).RefusedCalls(), 4u) << "client " << i;
  }
}

}  // namespace
}  // namespace service
