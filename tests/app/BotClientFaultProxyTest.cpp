/*
 * Runs a relay and a headless client by turns in one loop, with a fault proxy between them that
 * delays and drops packets, and checks that the client still gets a character in a room. The relay
 * starts first, because the port it was given goes into the client's settings.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "app/BotClient.h"
#include "app/ClientReport.h"
#include "service/EnetRelayHost.h"
#include "service/UdpFaultProxy.h"

namespace {

using Clock = std::chrono::steady_clock;

// A headless client given a bad link reaches the relay through its fault proxy and plays in a room.
TEST(BotClientFaultProxy, ALossySlowLinkStillGetsTheClientIntoARoom) {
  service::EnetRelayHost relay;
  ASSERT_TRUE(relay.Start(0, "127.0.0.1")) << relay.Error();
  app::BotClientConfig config;
  config.nickname = "Slow";
  config.bot = false;
  config.link = {.latency = 0.05, .jitter = 0.02, .loss = 0.2};
  config.world.settings["net.server"] = "127.0.0.1:" + std::to_string(relay.Port());
  app::BotClient client(config);
  ASSERT_EQ(client.failure(), "");
  ASSERT_NE(client.faultProxy(), nullptr);

  client.QuickPlay();
  const auto deadline = Clock::now() + std::chrono::seconds(20);
  while (Clock::now() < deadline && client.failure().empty() && !client.OurCharacter()) {
    // Relay and client are both driven from here, so leaving out either call would stall the
    // joining until the deadline.
    relay.Service(1);
    client.Step(0.02);
  }
  EXPECT_EQ(client.failure(), "");
  EXPECT_NE(client.OurCharacter(), nullptr);
  EXPECT_NE(client.Report().room, "");
  EXPECT_GT(client.faultProxy()->Counters().forwarded, 0u);
  EXPECT_GT(client.faultProxy()->Counters().dropped, 0u);
}

}  // namespace
