/*
 * Checks what client 0's screen shows when its rooster is hurt or respawns: a marker towards the
 * attacker, a flash when there is no attacker, and a dark veil after a respawn. Damage goes
 * through the room or straight into the widget, and the simulation then runs for the effect's own
 * duration constants, so the tests follow when those are tuned.
 */
#include <gtest/gtest.h>

#include "character/CharacterMotor.h"
#include "core/TeamID.h"
#include "engine/GameObject.h"
#include "engine/math/Quat.h"
#include "engine/ui/Image.h"
#include "engine/ui/Ui.h"
#include "engine/ui/Widget.h"
#include "hud/DamageFXWidget.h"
#include "hud/HudRoom.h"
#include "hud/RespawnFadePanel.h"

namespace hudtest {
namespace {

using core::TeamID;

hud::DamageFXWidget& Widget(HudRoom& room) {
  return *engine::Ui::Find<hud::DamageFXWidget>(room.Screen(), "HUD/DamageFX");
}

TEST(HudDamageMarker, PointsTowardsTheAttackerAsWeTurn) {
  HudRoom room({.teams = {TeamID::None, TeamID::None}});
  hud::DamageFXWidget& widget = Widget(room);
  // The attacker stands 4 units to our right.
  room.Hit(1, 0, 5);
  room.Settle(0.3);
  ASSERT_EQ(widget.FXList.size(), 1u);
  const auto* marker = widget.FXList[0].object->GetComponent<engine::Widget>();
  // The marker sits markerDistance from the centre, in the attacker's direction relative to our
  // facing: right of us is +x, ahead of us is +y.
  EXPECT_NEAR(marker->anchoredPosition.x, widget.markerDistance, 0.01);
  EXPECT_NEAR(marker->anchoredPosition.y, 0, 0.01);
  EXPECT_FALSE(room.Shows("HUD/DamageFX/Flash"));

  // Turned to face it, the marker is straight ahead (up).
  room.Own(0).transform().SetRotation(engine::Quat::Euler(0, 90, 0));
  // A turn of 90 degrees about y takes our facing from +z to +x, where the attacker stands. One
  // step is enough because the marker is placed anew as we turn.
  room.sim.Step();
  EXPECT_NEAR(marker->anchoredPosition.x, 0, 0.01);
  EXPECT_NEAR(marker->anchoredPosition.y, widget.markerDistance, 0.01);

  room.Settle(hud::DamageFXWidget::MARKER_FADE);
  EXPECT_TRUE(widget.FXList.empty());
}

TEST(HudDamageMarker, SixQuickHitsLeaveTheLatestFive) {
  HudRoom room({.teams = {TeamID::None, TeamID::None}});
  hud::DamageFXWidget& widget = Widget(room);
  // Calling the widget directly puts all the hits in one frame, so no marker can fade before the
  // limit is reached.
  for (int i = 0; i < 5; ++i) widget.PlayerDamaged(room.Own(0), room.viewIds[1]);
  const engine::Ref<engine::GameObject> first = widget.FXList.front().object;
  widget.PlayerDamaged(room.Own(0), room.viewIds[1]);
  EXPECT_EQ(widget.FXList.size(), hud::DamageFXWidget::MAX_MARKERS);
  // The list is cut at once, but the marker's object is checked only after a step. The Ref then
  // tests false because its object is gone.
  room.sim.Step();
  EXPECT_FALSE(first) << "the oldest marker is gone";
}

TEST(HudDamageFlash, AHitWithoutAnAttackerFlashesTheScreen) {
  HudRoom room({.teams = {TeamID::None}});
  // Damage of no one's (a projectile without a shooter) is the master client's word; the only client
  // of this room is the master.
  const int nobody = 0;
  room.Own(0).ApplyDamage(5, nobody);
  room.sim.Step();
  EXPECT_TRUE(Widget(room).FXList.empty());
  EXPECT_TRUE(room.Shows("HUD/DamageFX/Flash"));
  room.Settle(hud::DamageFXWidget::FLASH_IN);
  // The flash may already be fading again by this frame, so the test asks for a strong alpha and
  // not for the exact peak.
  EXPECT_GT(engine::Ui::Find<engine::Image>(room.Screen(), "HUD/DamageFX/Flash")->color.a, 0.8f);
  room.Settle(hud::DamageFXWidget::FLASH_OUT);
  EXPECT_FALSE(room.Shows("HUD/DamageFX/Flash"));
}

TEST(HudRespawnFade, DarkensTheScreenWhenOurPlayerRespawns) {
  HudRoom room({.teams = {TeamID::None, TeamID::None}});
  // 100 is more than the rooster's 70 hit points, so this one hit kills. Death alone must not
  // bring the veil; only the respawn does.
  room.Hit(1, 0, 100);
  room.Settle();
  ASSERT_FALSE(room.Own(0).IsAlive());
  EXPECT_FALSE(room.Shows("HUD/RespawnFade/Veil"));
  room.Own(0).Respawn();
  room.sim.Step();
  EXPECT_TRUE(room.Shows("HUD/RespawnFade/Veil"));
  room.Settle(hud::RespawnFadePanel::FADE_IN);
  EXPECT_NEAR(engine::Ui::Find<engine::Image>(room.Screen(), "HUD/RespawnFade/Veil")->color.a,
              hud::RespawnFadePanel::FADE_ALPHA, 0.02);
  // HOLD counts from the respawn, not from the end of the fade in. The whole effect lasts HOLD +
  // FADE_OUT, of which FADE_IN has already run; 0.05 s is margin.
  room.Settle(hud::RespawnFadePanel::HOLD + hud::RespawnFadePanel::FADE_OUT - hud::RespawnFadePanel::FADE_IN +
              0.05);
  EXPECT_FALSE(room.Shows("HUD/RespawnFade/Veil"));
}

}  // namespace
}  // namespace hudtest
