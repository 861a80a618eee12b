/*
 * Checks the plates over other characters and the damage numbers on client 0's screen. Hits and
 * walls are made in the simulated room, and positions are compared in screen pixels with the
 * character's hudPivot as the camera projects it. The plate tests cover sight, team, camera
 * direction and removal; the number tests cover whose hits count, the rise and fade, and the limit
 * on how many show.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "character/CharacterMotor.h"
#include "core/GameMode.h"
#include "core/TeamID.h"
#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "hud/HUDManager.h"
#include "hud/HudRoom.h"
#include "hud/PlayerUIHUD.h"

namespace hudtest {
namespace {

using character::CharacterMotor;
using core::TeamID;

TEST(HudPlates, FloatOnlyOverTheLivingCharactersOurPlayerSeesWithTheirNameAndHealth) {
  HudRoom room({.teams = {TeamID::None, TeamID::None}});
  CharacterMotor& other = room.Copy(0, 1);
  // Our own rooster has none.
  ASSERT_EQ(room.Manager().huds.size(), 1u);
  hud::PlayerUIHUD& plate = *room.Manager().huds[0];
  EXPECT_EQ(plate.player.Get(), &other);

  room.Hit(0, 1, 14);
  room.Settle();
  ASSERT_TRUE(plate.gameObject().activeInHierarchy());
  EXPECT_EQ(plate.playerName->text, room.sim.Client(1).Nickname());
  // 14 of the 70 hit points are gone, which leaves 56.
  EXPECT_FLOAT_EQ(plate.hpLine->fillAmount(), 56.0f / 70);
  const engine::Rect rect = room.RectOf(*plate.plateRect);
  const Vec2 head = room.Projected(other.hudPivot->position());
  // The plate is centred over the head and its lower edge rests on it, to within a pixel.
  EXPECT_NEAR(rect.center().x, head.x, 1);
  EXPECT_NEAR(rect.min.y, head.y, 1);

  // Behind a wall it goes within SEEN_FOR, and comes back as soon as the wall does.
  engine::GameObject& wall = support::AddBox(room.Screen(), "Wall", Vec3(2, 1, 0), Vec3(0.5f, 3, 3));
  // The wall stands between the two roosters but not in the camera's line to the other one, so our
  // rooster's sight decides, not the camera's. A plate may outlast the last sighting by SEEN_FOR,
  // hence the wait.
  room.Settle(hud::HUDManager::SEEN_FOR + 0.05);
  EXPECT_FALSE(plate.gameObject().activeInHierarchy());
  room.Screen().Destroy(wall);
  room.Settle(0.05);
  EXPECT_TRUE(plate.gameObject().activeInHierarchy());

  // Only 56 hit points are left, so 100 is fatal.
  room.Hit(0, 1, 100);
  room.Settle();
  EXPECT_FALSE(other.IsAlive());
  EXPECT_FALSE(plate.gameObject().activeInHierarchy());
}

TEST(HudPlates, OfTeamMatesInTeamFightShowAlsoBehindWalls) {
  HudRoom room({.teams = {TeamID::TeamA, TeamID::TeamA, TeamID::TeamB}, .mode = core::GameMode::TeamFight});
  // The wall is between our rooster at x = 0 and both others, at 4 and 8, so only the team can
  // make a difference between their plates.
  support::AddBox(room.Screen(), "Wall", Vec3(2, 1, 0), Vec3(0.5f, 3, 3));
  room.Settle();
  ASSERT_EQ(room.Manager().huds.size(), 2u);
  for (const auto& plate : room.Manager().huds) {
    const bool mate = plate->player->myTeam == TeamID::TeamA;
    EXPECT_EQ(plate->gameObject().activeInHierarchy(), mate) << plate->playerName->text;
  }
}

TEST(HudPlates, OfCharactersBehindTheCameraWaitOffScreen) {
  HudRoom room({.teams = {TeamID::None, TeamID::None}});
  ASSERT_EQ(room.Manager().huds.size(), 1u);
  hud::PlayerUIHUD& plate = *room.Manager().huds[0];
  // The camera still looks along +z, so from z = 12 the roosters at z = 0 are behind it.
  engine::Camera::Main(room.Screen())->transform().SetPosition(Vec3(2, 3, 12));
  room.sim.Step();
  ASSERT_TRUE(plate.gameObject().activeInHierarchy());
  // The plate stays active and is parked at a fixed place instead of being hidden.
  EXPECT_EQ(plate.plateRect->anchoredPosition, hud::HUDManager::OFF_SCREEN);
}

TEST(HudPlates, GoWithTheirCharacter) {
  HudRoom room({.teams = {TeamID::None, TeamID::None}});
  ASSERT_EQ(room.Manager().huds.size(), 1u);
  const engine::Ref<engine::GameObject> plate = &room.Manager().huds[0]->gameObject();
  // Only client 0's copy is destroyed; the plate has to follow it without any word from the room.
  room.Screen().Destroy(room.Copy(0, 1).gameObject());
  room.Settle();
  EXPECT_TRUE(room.Manager().huds.empty());
  EXPECT_FALSE(plate) << "the plate is gone with its character";
}

TEST(HudDamageNumbers, RiseWhereOurHitLandedAndGo) {
  // Three roosters are needed so that someone other than us can hit the victim.
  HudRoom room({.teams = {TeamID::None, TeamID::None, TeamID::None}});
  // Hits by others show nothing here.
  room.Hit(2, 1, 5);
  room.sim.Step();
  EXPECT_TRUE(room.DamageNumbers().empty());

  CharacterMotor& victim = room.Copy(0, 1);
  const Vec2 head = room.Projected(victim.hudPivot->position());
  room.Hit(0, 1, 12.5f);
  // No step comes between the hit and this check: the number appears within the hit itself, so its
  // starting place can be measured before it moves.
  const auto shown = room.DamageNumbers();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0]->text, "12.5");
  const engine::Rect start = room.RectOf(*shown[0]->GetComponent<engine::Widget>());
  EXPECT_NEAR(start.center().x, head.x, 1);
  EXPECT_NEAR(start.center().y, head.y, 1);

  room.Settle(hud::HUDManager::DAMAGE_TEXT_SECONDS * 0.5);
  ASSERT_EQ(room.DamageNumbers().size(), 1u);
  const engine::Rect rising = room.RectOf(*shown[0]->GetComponent<engine::Widget>());
  EXPECT_GT(rising.center().y, start.center().y);
  EXPECT_LT(shown[0]->color.a, 1);
  // With the first half already run, this passes the end of the number's life by 0.05 s.
  room.Settle(hud::HUDManager::DAMAGE_TEXT_SECONDS * 0.5 + 0.05);
  EXPECT_TRUE(room.DamageNumbers().empty());
}

TEST(HudDamageNumbers, AFlurryShowsTheLatestFive) {
  HudRoom room({.teams = {TeamID::None, TeamID::None}});
  // The seven hits add up to 28 of 70 hit points, so the victim lives through them all. No step
  // runs between them, so no number can time out and only the limit removes any.
  for (int i = 1; i <= 7; ++i) room.Hit(0, 1, static_cast<float>(i));
  const auto shown = room.DamageNumbers();
  ASSERT_EQ(shown.size(), hud::HUDManager::DAMAGE_TEXTS);
  std::vector<std::string> texts;
  for (const engine::Text* text : shown) texts.push_back(text->text);
  // The order of the labels under the manager is left open, so the texts are sorted; single digits
  // sort the same as text and as numbers.
  std::sort(texts.begin(), texts.end());
  EXPECT_EQ(texts, (std::vector<std::string>{"3", "4", "5", "6", "7"}));
}

}  // namespace
}  // namespace hudtest
