/*
 * Exercises the jetpack of a spawned rooster through flight, running dry, refuelling and its
 * flames. The fixture builds a message line and a rooster, and the tests read flight state from
 * two sides, the jetpack's isRunning and the motor's isJetFlying, which have to change together.
 * Fuel burns by frame time while flying, so durations are counted in frames of DT.
 */
#include <gtest/gtest.h>

#include <string>

#include "CharacterWorld.h"
#include "character/JetPack.h"
#include "engine/ui/Text.h"
#include "hud/GameMessageLogger.h"

namespace charactertest {
namespace {

// A character with the game message line beside it.
class JetPackTest : public ::testing::Test {
 protected:
  // The rooster spawns 0.05 above the floor, and the 0.3 s run lets it settle before a test
  // records its start height.
  JetPackTest() {
    engine::GameObject& line = w.world().CreateObject("MessageLine");
    text = &line.AddComponent<engine::Text>();
    line.AddComponent<hud::GameMessageLogger>();
    motor = &w.Spawn(Vec3(0, 0.05f, 0));
    w.Run(0.3f);
    jetPack = motor->myJetPack;
  }

  CharacterWorld w;
  engine::Text* text = nullptr;
  CharacterMotor* motor = nullptr;
  character::JetPack* jetPack = nullptr;
};

TEST_F(JetPackTest, AFullTankFliesFifteenSecondsClimbingAndEndsWithFuelHasEnded) {
  ASSERT_NE(jetPack, nullptr);
  ASSERT_EQ(jetPack->fuelCount, 15);
  const float startY = motor->transform().position().y;
  jetPack->StartFlight();
  EXPECT_TRUE(motor->isJetFlying);
  w.Run(1);
  EXPECT_NEAR(motor->transform().position().y - startY, 6.5f, 0.15f) << "climbs at 6.5 units per second";
  EXPECT_NEAR(jetPack->fuelK(), 14.0f / 15, 1e-3f);

  // The count starts at 60 because the one-second run above has already flown 60 frames; the limit
  // of 1200 frames, 20 s, stops the loop if the fuel never ends.
  int frames = 60;
  while (jetPack->isRunning && frames < 20 * 60) {
    w.Frames(1);
    ++frames;
  }
  EXPECT_NEAR(frames * DT, 15, 1.5f * DT);
  EXPECT_FALSE(motor->isJetFlying);
  EXPECT_FALSE(jetPack->jetPackBody->activeSelf()) << "an empty jetpack is hidden";
  EXPECT_EQ(text->text, "Fuel has ended");
  w.Run(3.1f);
  EXPECT_EQ(text->text, "") << "the message line clears itself";

  jetPack->StartFlight();
  EXPECT_FALSE(jetPack->isRunning);
  EXPECT_FALSE(motor->isJetFlying);
  EXPECT_EQ(text->text, "No fuel");
}

TEST_F(JetPackTest, FuelRunningOutToExactlyZeroEndsTheFlightAndTheRoosterComesDown) {
  const float startY = motor->transform().position().y;
  // One frame's worth of fuel, so the first burn lands on exactly 0 and not below it; the end of
  // the flight has to include that value.
  jetPack->fuelCount = DT;
  jetPack->StartFlight();
  w.Frames(3);
  EXPECT_EQ(jetPack->fuelCount, 0);
  EXPECT_FALSE(jetPack->isRunning);
  EXPECT_FALSE(motor->isJetFlying);
  EXPECT_EQ(text->text, "Fuel has ended");
  w.Run(2);
  EXPECT_LT(motor->transform().position().y - startY, 0.2f) << "back on the ground, not climbing";
}

TEST_F(JetPackTest, RefuellingFillsUpToTheTankAndAFullTankTakesNothing) {
  EXPECT_FALSE(jetPack->AddFuel(7)) << "the tank is full";
  EXPECT_EQ(jetPack->fuelCount, 15);

  // Setting the fuel by hand does not hide the body as an ended flight does, so it is hidden here
  // too. Then 0 + 7 gives 7, and 7 + 20 is cut to 15.
  jetPack->fuelCount = 0;
  jetPack->jetPackBody->SetActive(false);
  EXPECT_TRUE(jetPack->AddFuel(7));
  EXPECT_EQ(jetPack->fuelCount, 7);
  EXPECT_TRUE(jetPack->jetPackBody->activeSelf());
  EXPECT_TRUE(jetPack->AddFuel(20));
  EXPECT_EQ(jetPack->fuelCount, 15);
}

TEST_F(JetPackTest, TheFlamesBurnOnlyWhileTheEngineRuns) {
  ASSERT_EQ(jetPack->jetFlames.size(), 2u);
  auto burning = [&] { return jetPack->jetFlames[0]->activeSelf() && jetPack->jetFlames[1]->activeSelf(); };
  EXPECT_FALSE(burning());
  jetPack->StartFlight();
  w.Frames(1);
  EXPECT_TRUE(burning());
  jetPack->StopFlight();
  EXPECT_FALSE(burning());
  EXPECT_FALSE(motor->isJetFlying);
  EXPECT_TRUE(jetPack->jetPackBody->activeSelf()) << "the owner keeps seeing a jetpack with fuel";
}

}  // namespace
}  // namespace charactertest
