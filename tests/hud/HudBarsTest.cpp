#include <gtest/gtest.h>

#include "character/CharacterMotor.h"
#include "character/JetPack.h"
#include "core/TeamID.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "hud/HudRoom.h"

namespace hudtest {
namespace {

using core::TeamID;

TEST(HudHealthBar, FollowsOurHitPointsThroughTheRoom) {
  HudRoom room({.teams = {TeamID::None, TeamID::None}});
  auto* line = engine::Ui::Find<engine::Image>(room.Screen(), "HUD/HealthBar/Line");
  ASSERT_NE(line, nullptr);
  EXPECT_FLOAT_EQ(line->fillAmount(), 1);
  // Client 1 sees its bullet hit our rooster; our client takes the hit points off.
  room.Hit(1, 0, 21);
  room.Settle();
  EXPECT_FLOAT_EQ(room.Own(0).HP(), 49);
  EXPECT_FLOAT_EQ(line->fillAmount(), 49.0f / 70);
  room.Hit(1, 0, 100);
  room.Settle();
  EXPECT_FLOAT_EQ(line->fillAmount(), 0);
}

TEST(HudFuelBar, FollowsTheJetpackAndHidesWhenItIsEmpty) {
  HudRoom room({.teams = {TeamID::None}});
  character::JetPack& jetPack = *room.Own(0).myJetPack;
  auto* line = engine::Ui::Find<engine::Image>(room.Screen(), "HUD/JetPackFuel/Bar/Line");
  ASSERT_NE(line, nullptr);
  EXPECT_TRUE(room.Shows("HUD/JetPackFuel/Bar"));
  EXPECT_FLOAT_EQ(line->fillAmount(), 1);
  jetPack.StartFlight();
  room.Settle(3);
  EXPECT_NEAR(line->fillAmount(), jetPack.fuelK(), 1e-6);
  EXPECT_NEAR(line->fillAmount(), 12.0f / 15, 0.01);
  jetPack.fuelCount = 0.1f;
  room.Settle(0.5);
  EXPECT_FALSE(room.Shows("HUD/JetPackFuel/Bar"));
  // The empty tank's notice is on the message line.
  jetPack.StartFlight();
  EXPECT_EQ(engine::Ui::Find<engine::Text>(room.Screen(), "HUD/MessageLine")->text, "No fuel");
}

}  // namespace
}  // namespace hudtest
