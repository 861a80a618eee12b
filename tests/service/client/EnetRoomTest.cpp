/*
 * Takes the room path end to end over real sockets: connect, create and join, spawn, call,
 * disconnect. Network traffic and worlds advance only inside the runUntil loop, so each stage
 * waits there for its effect before the next stage relies on it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/World.h"
#include "engine/templates/ComponentRegistry.h"
#include "service/EnetClientTransport.h"
#include "service/EnetRelayHost.h"
#include "service/client/NetworkClient.h"
#include "service/client/Probe.h"

namespace service {
namespace {

// Three client worlds and the real relay on UDP at 127.0.0.1, all stepped from this thread.
TEST(EnetRoom, ThreeClientsMeetInARoomAndHearACallOverUdp) {
  EnetRelayHost relay;
  // Port 0 lets the system pick a free port; the clients get the chosen one from relay.Port().
  ASSERT_TRUE(relay.Start(0, "127.0.0.1")) << relay.Error();
  std::vector<std::unique_ptr<engine::World>> worlds;
  for (int i = 0; i < 3; ++i) {
    worlds.push_back(std::make_unique<engine::World>(engine::WorldConfig{
        .name = "udp" + std::to_string(i), .settings = {{"content.dir", TestContentDir()}}}));
    worlds.back()->Get<engine::ComponentRegistry>().Register<Probe>("Probe");
  }
  auto client = [&](int i) -> NetworkClient& { return worlds[i]->Get<NetworkClient>(); };
  // Runs relay frames and world frames until `done`, at most `frames` of them.
  auto runUntil = [&](auto done, int frames) {
    // Checks the condition before each round and once more after the last. 2000 rounds of 0.005 s
    // give each world at most 10 s of its own time.
    for (int n = 0; n < frames && !done(); ++n) {
      relay.Service(1);
      for (auto& world : worlds) world->Step(0.005);
    }
    return done();
  };

  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(
        client(i).Connect(std::make_unique<EnetClientTransport>(EnetClientSettings{.port = relay.Port()}),
                          "v1", "udp" + std::to_string(i)));
  }
  ASSERT_TRUE(runUntil(
      [&] { return client(0).IsConnected() && client(1).IsConnected() && client(2).IsConnected(); }, 2000));
  // The room has to exist before the others join it by name, hence the wait for client 0 to be in
  // it.
  ASSERT_TRUE(client(0).CreateRoom("Udp", {}));
  ASSERT_TRUE(runUntil([&] { return client(0).InRoom(); }, 2000));
  ASSERT_TRUE(client(1).JoinRoom("Udp"));
  ASSERT_TRUE(client(2).JoinRoom("Udp"));
  ASSERT_TRUE(runUntil([&] { return client(1).InRoom() && client(2).InRoom(); }, 2000));

  NetViewComponent& ball = *client(0).Instantiate("Ball", {}, {})->GetComponent<NetViewComponent>();
  ball.RPC("Note", core::RpcTarget::AllBuffered, std::string("over udp"));
  // 1001 is the first object spawned by actor 1. The view is null until the spawn arrives, and
  // comparing the whole list makes a call delivered twice fail as well.
  auto heard = [&](int i) {
    NetViewComponent* view = client(i).FindView(1001);
    return view && view->GetComponent<Probe>()->heard == std::vector<std::string>{"over udp@1"};
  };
  EXPECT_TRUE(runUntil([&] { return heard(1) && heard(2); }, 2000));
  EXPECT_EQ(relay.Core().Stats().rooms, 1u);

  // The goodbyes also need further rounds before the relay's peer count drops to zero.
  for (int i = 0; i < 3; ++i) client(i).Disconnect();
  EXPECT_TRUE(runUntil([&] { return relay.Core().Stats().peers == 0; }, 2000));
}

}  // namespace
}  // namespace service
