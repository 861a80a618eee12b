#include <gtest/gtest.h>

#include <cmath>

#include "controls/BotRoom.h"
#include "controls/GameInputController.h"
#include "data/MapID.h"
#include "hud/TeamSelectionPanel.h"
#include "match/ArenaScript.h"
#include "match/CaptureFlagModeManager.h"
#include "match/Flag.h"
#include "weapons/ArmGrenade.h"
#include "weapons/PlayerWeaponManager.h"

namespace bottest {
namespace {

using core::GameMode;
using data::MapID;
using engine::Vec3;

Vec3 Flat(const Vec3& v) {
  return Vec3(v.x, 0, v.z);
}

class EveryMap : public ::testing::TestWithParam<MapID> {};

// Two bots for a minute on each map: they get about, never leave the map's ±327 square or sink below
// its ground, and are never held up for long by walls, pillars, ledges or each other.
TEST_P(EveryMap, BotsGetAroundInsideTheMapWithoutGettingStuck) {
  BotRoom room(GameMode::PvP, GetParam(), 2);
  ASSERT_TRUE(room.AllPlaying());
  std::vector<BotRoom::Tracker> trackers = {{room.Our(0), room.sim.Now()}, {room.Our(1), room.sim.Now()}};
  const double end = room.sim.Now() + 60;
  while (room.sim.Now() < end) {
    room.sim.Step();
    for (size_t i = 0; i < 2; ++i) {
      const Vec3 position = room.Our(i).transform().position();
      ASSERT_LE(std::abs(position.x), 327.0f);
      ASSERT_LE(std::abs(position.z), 327.0f);
      ASSERT_GT(position.y, -1.0f) << "client " << i << " left the map's ground at t=" << room.sim.Now();
      trackers[i].Follow(room.Our(i), room.Bot(i), room.sim.Now());
    }
  }
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_LT(trackers[i].longestStay, 4.0) << "client " << i;
    EXPECT_LT(trackers[i].longestStill, 3.0) << "client " << i;
    EXPECT_GT(room.Bot(i).stats().distance, 100) << "client " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(PvPMaps, EveryMap,
                         ::testing::Values(MapID::Dust2, MapID::SmallTown, MapID::BrindlePvP1, MapID::House,
                                           MapID::BrindleHouse, MapID::Lava, MapID::Proto07,
                                           MapID::RaceTrack1, MapID::Base01),
                         [](const ::testing::TestParamInfo<MapID>& info) {
                           return std::string(data::MapIDName(info.param));
                         });

class EveryCaptureFlagMap : public ::testing::TestWithParam<MapID> {};

// A bot alone against an enemy shut away in the hidden room: it walks to the enemy flag, takes it and
// carries it into its own base point, and both clients count the capture.
TEST_P(EveryCaptureFlagMap, ABotCarriesTheEnemyFlagHome) {
  BotRoom room(GameMode::CaptureFlag, GetParam(), 2);
  ASSERT_TRUE(room.AllPlaying());
  ASSERT_TRUE(room.RunUntil([&] { return room.Our(0).myTeam != room.Our(1).myTeam; }, 20));
  room.StopBot(1);
  const auto* arena = match::ArenaScript::instance(room.sim.Client(1).world());
  room.Place(1, arena->HiddenPoint->position());
  const auto captures = [&](size_t i) {
    const auto* manager = room.sim.Client(i).world().FindObjectOfType<match::CaptureFlagModeManager>();
    return manager->teamAScore + manager->teamBScore;
  };
  bool taken = false;
  ASSERT_TRUE(room.RunUntil(
      [&] {
        for (const match::Flag* flag : room.sim.Client(1).world().FindObjectsOfType<match::Flag>()) {
          taken = taken || flag->myOwner.Get() == room.CopyOf(1, 0);
        }
        return captures(0) == 1 && captures(1) == 1;
      },
      150));
  EXPECT_TRUE(taken) << "the other client saw the bot carry the flag";
  const auto* manager = room.sim.Client(1).world().FindObjectOfType<match::CaptureFlagModeManager>();
  EXPECT_EQ(room.Our(0).myTeam == core::TeamID::TeamA ? manager->teamAScore : manager->teamBScore, 1);
}

INSTANTIATE_TEST_SUITE_P(CaptureFlagMaps, EveryCaptureFlagMap,
                         ::testing::Values(MapID::Dust2, MapID::BrindlePvP1, MapID::Lava, MapID::Base01),
                         [](const ::testing::TestParamInfo<MapID>& info) {
                           return std::string(data::MapIDName(info.param));
                         });

// One bot in the open, holding its fire: another player's character stands 25 units away. The bot
// runs to it and circles it, looking at it.
TEST(BotPlayer, ChasesAVisibleEnemyAndCirclesIt) {
  BotRoom room(GameMode::PvP, MapID::Empty, 2);
  room.StopBot(1);
  room.Bot(0).fireDistance = 0;
  ASSERT_TRUE(room.AllPlaying());
  room.Place(1, room.Our(0).transform().position() + Vec3(25, 0, 0));
  character::CharacterMotor* enemy = room.CopyOf(0, 1);
  ASSERT_NE(enemy, nullptr);
  const controls::BotPlayer& bot = room.Bot(0);
  const character::CharacterMotor& our = room.Our(0);
  auto towards = [&] { return Flat(enemy->transform().position() - our.transform().position()); };
  ASSERT_TRUE(room.RunUntil([&] { return towards().Magnitude() < bot.closeDistance + 1; }, 8));
  room.sim.RunFor(0.5);
  EXPECT_EQ(bot.target(), enemy);
  EXPECT_GE(bot.stats().chases, 1);
  EXPECT_LT(towards().Magnitude(), bot.closeDistance + 1.5f);
  const Vec3 aim = Flat(our.TargetAndLookPoint - our.transform().position());
  EXPECT_LT(Vec3::Angle(aim, towards()), 15.0f);
  // Circling: the keyboard's sideways input at full deflection.
  EXPECT_EQ(std::abs(our.moveNormalDir.x), 1.0f);
}

// In range of an enemy in sight it fires until the enemy falls, and its client credits it the kill.
TEST(BotPlayer, ShootsAnEnemyInRangeUntilItFalls) {
  BotRoom room(GameMode::PvP, MapID::Empty, 2);
  room.StopBot(1);
  ASSERT_TRUE(room.AllPlaying());
  room.Place(1, room.Our(0).transform().position() + Vec3(12, 0, 0));
  const character::CharacterMotor& standing = room.Our(1);
  ASSERT_TRUE(room.RunUntil([&] { return !standing.IsAlive(); }, 20));
  EXPECT_GE(room.Bot(0).stats().bursts, 1);
  EXPECT_TRUE(room.RunUntil([&] { return room.Our(0).fragsCount == 1; }, 2));
  // Nothing left to fire at: the button is let go.
  room.sim.RunFor(1);
  EXPECT_EQ(room.Bot(0).target(), nullptr);
  EXPECT_FALSE(room.Our(0).isNowShooting);
}

// An enemy standing 20 units away and a keen thrower holding its fire: a grenade of the kind the shares
// choose flies at the enemy within a few seconds, which the enemy's client sees, and the stock drops by
// one; a kind out of stock is not thrown.
TEST(BotPlayer, ThrowsAGrenadeOfAKindInStockAtAnEnemyInRange) {
  using controls::GameInputController;
  struct Case {
    float molotovShare, smokeShare;
    int stock;
    int kind;
  };
  const Case cases[] = {
      {0, 0, 3, GameInputController::HAND_GRENADE},
      {1, 0, 2, GameInputController::MOLOTOV_GRENADE},
      {0, 1, 2, GameInputController::SMOKE_GRENADE},
      {1, 0, 0, GameInputController::MOLOTOV_GRENADE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(c.kind) + ", stock " + std::to_string(c.stock));
    BotRoom room(GameMode::PvP, MapID::Empty, 2);
    room.StopBot(1);
    controls::BotPlayer& bot = room.Bot(0);
    bot.fireDistance = 0;
    bot.grenadeChance = 2;
    bot.molotovShare = c.molotovShare;
    bot.smokeShare = c.smokeShare;
    ASSERT_TRUE(room.AllPlaying());
    character::CharacterMotor& our = room.Our(0);
    int& stock =
        *our.GetComponent<weapons::PlayerWeaponManager>()->GrenadeStock(static_cast<uint8_t>(c.kind));
    stock = c.stock;
    room.Place(1, our.transform().position() + Vec3(20, 0, 0));
    const character::CharacterMotor* thrower = room.CopyOf(1, 0);
    const character::CharacterMotor* enemy = room.CopyOf(0, 1);
    ASSERT_NE(thrower, nullptr);
    ASSERT_NE(enemy, nullptr);
    const bool released = room.RunUntil([&] { return stock < c.stock; }, 5);
    if (c.stock == 0) {
      EXPECT_FALSE(released);
      EXPECT_EQ(bot.stats().grenades, 0);
      EXPECT_EQ(thrower->bufGrenadeType, 0);
      continue;
    }
    ASSERT_TRUE(released);
    EXPECT_EQ(stock, c.stock - 1);
    EXPECT_GE(bot.stats().grenades, 1);
    // Released facing the enemy.
    const Vec3 towards = Flat(enemy->transform().position() - our.transform().position());
    EXPECT_LT(Vec3::Angle(Flat(our.transform().forward()), towards), 20.0f);
    EXPECT_TRUE(room.RunUntil([&] { return thrower->grenade != nullptr; }, 1));
    EXPECT_EQ(thrower->bufGrenadeType, c.kind);
  }
}

// A hand grenade thrown from the bot's hand, as it throws at an enemy: it leaves the hand (touching the
// thrower's own hit boxes, which are triggers, does not end it), flies off and ends by its fuse alone.
TEST(BotPlayer, AThrownHandGrenadeFliesFromTheHandAndGoesOffByItsFuse) {
  BotRoom room(GameMode::PvP, MapID::Empty, 2);
  room.StopBot(1);
  controls::BotPlayer& bot = room.Bot(0);
  bot.fireDistance = 0;
  bot.grenadeChance = 2;
  bot.molotovShare = 0;
  bot.smokeShare = 0;
  ASSERT_TRUE(room.AllPlaying());
  character::CharacterMotor& our = room.Our(0);
  room.Place(1, our.transform().position() + Vec3(20, 0, 0));
  ASSERT_TRUE(room.RunUntil([&] { return our.grenade != nullptr; }, 5));
  const weapons::ArmGrenade& grenade = *our.grenade;
  room.sim.RunFor(0.5);
  EXPECT_TRUE(grenade.gameObject().activeSelf()) << "still flying half a second after the release";
  EXPECT_GT(Vec3::Distance(grenade.transform().position(), our.transform().position()), 3.0f);
  EXPECT_TRUE(room.RunUntil([&] { return !grenade.gameObject().activeSelf(); }, 2.5)) << "the fuse ends it";
}

// A heart lying 6 units from the bot: it walks to it and takes it when hurt and nothing else is to be
// done, or when badly hurt even with an enemy in sight; it leaves it at full health, or while it chases
// an enemy with health to spare.
TEST(BotPlayer, WalksToAHeartAndTakesItWhenHurt) {
  struct Case {
    float hp;
    bool enemy;
    bool taken;
  };
  const Case cases[] = {{30, false, true}, {70, false, false}, {20, true, true}, {50, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.hp) + " HP" + (c.enemy ? ", an enemy in sight" : ""));
    BotRoom room(GameMode::PvP, MapID::Empty, c.enemy ? 2 : 1);
    if (c.enemy) room.StopBot(1);
    controls::BotPlayer& bot = room.Bot(0);
    bot.fireDistance = 0;
    bot.grenadeChance = 0;
    ASSERT_TRUE(room.AllPlaying());
    // Past the heal that ends the protection after the first spawn.
    room.sim.RunFor(1);
    character::CharacterMotor& our = room.Our(0);
    const Vec3 start = our.transform().position();
    // The enemy on the far side from the heart.
    if (c.enemy) room.Place(1, start + Vec3(20, 0, 0));
    our.playerInfo.hitPoints = c.hp;
    const engine::Ref<engine::GameObject> heart = room.AddPickup(0, "Life", start + Vec3(-6, 0.5f, 0));
    // Hurt, it has the heart in mind even while a chase comes first.
    bool chosen = false;
    const bool gone = room.RunUntil(
        [&] {
          chosen = chosen || (heart && bot.pickup() == heart.Get());
          return !heart;
        },
        6);
    EXPECT_EQ(chosen, c.hp < 70);
    EXPECT_EQ(gone, c.taken);
    EXPECT_EQ(bot.stats().pickups, c.taken ? 1 : 0);
    EXPECT_EQ(our.HP(), c.taken ? std::min(c.hp + character::CharacterMotor::LIFE_HEAL, 70.0f) : c.hp);
  }
}

// Killed, the bot waits for the death window's Continue and presses it: the character comes back at
// a spawn point with full health and plays on.
TEST(BotPlayer, PressesContinueAfterItsDeath) {
  BotRoom room(GameMode::PvP, MapID::Empty, 2);
  room.StopBot(1);
  ASSERT_TRUE(room.AllPlaying());
  character::CharacterMotor* victim = room.CopyOf(1, 0);
  ASSERT_NE(victim, nullptr);
  // A fatal hit, as client 1 saw it.
  victim->ApplyDamage(1000, room.Our(1).ViewId());
  ASSERT_TRUE(room.RunUntil([&] { return !room.Our(0).IsAlive(); }, 2));
  const double died = room.sim.Now();
  ASSERT_TRUE(room.RunUntil([&] { return room.Bot(0).stats().respawns == 1; }, 10));
  const double waited = room.sim.Now() - died;
  EXPECT_GE(waited, 3.0);
  EXPECT_LE(waited, room.Bot(0).maxRespawnDelay + 0.5);
  ASSERT_TRUE(room.RunUntil([&] { return room.Our(0).IsAlive(); }, 3));
  EXPECT_EQ(room.Our(0).HP(), static_cast<float>(room.Our(0).playerInfo.max_hp));
  const float walked = room.Bot(0).stats().distance;
  room.sim.RunFor(2);
  EXPECT_GT(room.Bot(0).stats().distance, walked + 3);
}

// The same character is not chased while it is on the bot's own team, and is as soon as it is not.
TEST(BotPlayer, LeavesTeammatesAlone) {
  BotRoom room(GameMode::PvP, MapID::Empty, 2);
  room.StopBot(1);
  ASSERT_TRUE(room.AllPlaying());
  room.Place(1, room.Our(0).transform().position() + Vec3(0, 0, 15));
  character::CharacterMotor* other = room.CopyOf(0, 1);
  ASSERT_NE(other, nullptr);
  room.Our(0).myTeam = core::TeamID::TeamA;
  other->myTeam = core::TeamID::TeamA;
  room.sim.RunFor(3);
  EXPECT_EQ(room.Bot(0).target(), nullptr);
  other->myTeam = core::TeamID::TeamB;
  room.sim.RunFor(1);
  EXPECT_EQ(room.Bot(0).target(), other);
}

// A wall 3 units ahead across the way to the bot's waypoint: it turns away and gets around rather
// than pushing against it.
TEST(BotPlayer, TurnsAwayFromAWallAhead) {
  BotRoom room(GameMode::PvP, MapID::Empty, 1);
  ASSERT_TRUE(room.AllPlaying());
  room.sim.RunFor(1);
  ASSERT_TRUE(room.Bot(0).waypoint());
  const Vec3 position = room.Our(0).transform().position();
  const Vec3 way = Flat(*room.Bot(0).waypoint() - position).Normalized();
  room.AddBox(0, Vec3(position.x, 0, position.z) + way * 3, Vec3(14, 4, 1), way);
  const BotRoom::Tracker tracker = room.Watch(0, 10);
  EXPECT_LT(tracker.longestStay, 2.0);
  EXPECT_GT(tracker.farthest, 8.0f);
}

// A knee-high box across the way: the bot jumps onto it.
TEST(BotPlayer, JumpsOntoALowObstacle) {
  BotRoom room(GameMode::PvP, MapID::Empty, 1);
  ASSERT_TRUE(room.AllPlaying());
  room.sim.RunFor(1);
  ASSERT_TRUE(room.Bot(0).waypoint());
  const Vec3 position = room.Our(0).transform().position();
  const Vec3 way = Flat(*room.Bot(0).waypoint() - position).Normalized();
  // From 2 to 5 units ahead.
  room.AddBox(0, Vec3(position.x, 0, position.z) + way * 3.5f, Vec3(8, 0.8f, 3), way);
  const int jumps = room.Bot(0).stats().jumps;
  float highest = 0;
  room.RunUntil(
      [&] {
        highest = std::max(highest, room.Our(0).transform().position().y);
        return highest > 0.75f;
      },
      4);
  EXPECT_GT(room.Bot(0).stats().jumps, jumps);
  EXPECT_GT(highest, 0.75f);
}

// With a keen pilot the jetpack takes off: the jump button held, then the flight, then the landing.
TEST(BotPlayer, TakesOffWithTheJetpackNowAndThen) {
  BotRoom room(GameMode::PvP, MapID::Empty, 1);
  ASSERT_TRUE(room.AllPlaying());
  room.Bot(0).jetpackChance = 0.5f;
  bool flew = false;
  float highest = 0;
  room.RunUntil(
      [&] {
        flew = flew || room.Our(0).isJetFlying;
        highest = std::max(highest, room.Our(0).transform().position().y);
        return flew && highest > 3;
      },
      20);
  EXPECT_TRUE(flew);
  EXPECT_GT(highest, 3.0f);
  EXPECT_GE(room.Bot(0).stats().jetpackFlights, 1);
  EXPECT_TRUE(room.RunUntil([&] { return !room.Our(0).isJetFlying && room.Our(0).IsGrounded(); }, 10));
}

// When a period ends the character waits in pause mode while the final table shows, then the bot
// plays again.
TEST(BotPlayer, PlaysAgainAfterThePeriodEnds) {
  BotRoom room(GameMode::PvP, MapID::Empty, 1, 15);
  ASSERT_TRUE(room.AllPlaying());
  ASSERT_TRUE(room.RunUntil([&] { return room.Our(0).isPaused; }, 20));
  const double ended = room.sim.Now();
  ASSERT_TRUE(room.RunUntil([&] { return !room.Our(0).isPaused; }, 10));
  const double waited = room.sim.Now() - ended;
  EXPECT_GE(waited, room.Bot(0).minPlayAgainDelay - 0.1);
  EXPECT_LE(waited, room.Bot(0).maxPlayAgainDelay + 0.1);
  EXPECT_EQ(room.Bot(0).stats().playAgains, 1);
  const float before = room.Bot(0).stats().distance;
  room.sim.RunFor(3);
  EXPECT_GT(room.Bot(0).stats().distance, before + 5);
}

// In team fight each bot clicks a join button of the team panel well before its countdown would
// choose, and its character belongs to the team it clicked.
TEST(BotTeamChooser, JoinsATeamThroughThePanel) {
  BotRoom room(GameMode::TeamFight, MapID::Dust2, 2);
  ASSERT_TRUE(room.AllPlaying(hud::TeamSelectionPanel::COUNTDOWN - 2));
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_NE(room.Chooser(i).chosen(), core::TeamID::None);
    EXPECT_EQ(room.Our(i).myTeam, room.Chooser(i).chosen());
    EXPECT_EQ(room.CopyOf(1 - i, i)->myTeam, room.Chooser(i).chosen());
  }
}

}  // namespace
}  // namespace bottest
