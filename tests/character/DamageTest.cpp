/*
 * Plays out damage between simulated clients and checks that they end up agreeing on it. A test
 * builds a CombatRoom, hits one client's copy of another client's rooster or sends the remote call
 * itself, lets the simulation run, then compares copies across clients. Own(i) is the rooster on
 * its owner's client and Copy(i, j) is how client i sees rooster j, so a check made before Settle
 * sees local effects only, while one made after it sees what travelled. Tables of cases build a
 * new room per case, so hit points start again at 70, the number from which most expected values
 * are worked out.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "CombatRoom.h"
#include "character/CharacterAnimation.h"
#include "character/CharacterMotor.h"
#include "character/DamageReciver2.h"
#include "engine/GameObject.h"
#include "engine/animation/Animator.h"
#include "engine/physics/CharacterController.h"
#include "match/ArenaScript.h"
#include "support/ContentWorld.h"
#include "weapons/BaseWeaponScript.h"
#include "weapons/PlayerWeaponManager.h"

namespace charactertest {
namespace {

using match::GameController;

// Tells a living rooster from a dead one by the active flag of its Model/Body child, which a death
// switches off and a respawn switches on again. The result of Find is used unchecked, so the model
// must keep that path.
bool BodyShown(const CharacterMotor& motor) {
  return motor.gameObject().transform().Find("Model/Body")->gameObject().activeSelf();
}

// Two hits of 8 on 10 hit points: the first leaves 2 and the second ends at 0, not at -6. Sent in
// the same frame, either may reach the victim's owner first, so the test reads the killer from the
// owner and derives the other expectations from that.
TEST(Damage, OfTwoAttackersTheOneTheVictimsOwnerHeardLastIsTheKillerAndTheOtherGetsAnAssist) {
  struct Case {
    const char* name;
    bool sameFrame;
  };
  for (const Case& c : {Case{"one after the other", false}, Case{"in the same frame", true}}) {
    SCOPED_TRACE(c.name);
    // Clients 0 and 1 attack the rooster of client 2; client 3 looks on.
    CombatRoom room({.teams = {TeamID::None, TeamID::None, TeamID::None, TeamID::None}});
    // Writes the value straight into every copy without a message, so all clients agree on 10
    // before the first shot.
    room.SetHp(2, 10);
    room.Hit(0, 2, 8);
    // Client 1 fires only once its own copy shows 2, which means the owner has already taken the
    // first hit. Without this wait the link's jitter would leave the order open and the fatal hit
    // could not be pinned on client 1.
    if (!c.sameFrame) {
      ASSERT_TRUE(room.sim.RunUntil([&] { return room.Copy(1, 2).HP() == 2; }));
    }
    room.Hit(1, 2, 8);
    room.Settle();

    const CharacterMotor& victim = room.Own(2);
    EXPECT_EQ(victim.HP(), 0);
    EXPECT_EQ(victim.playerInfo.deathCount, 1);
    const int killerViewId = victim.lastKillerId;
    ASSERT_TRUE(killerViewId == room.viewIds[0] || killerViewId == room.viewIds[1]);
    if (!c.sameFrame) {
      EXPECT_EQ(killerViewId, room.viewIds[1]) << "the second hit is the fatal one";
    }
    // The attackers are clients 0 and 1, so 1 - killer is the other one.
    const size_t killer = killerViewId == room.viewIds[0] ? 0 : 1;
    const size_t helper = 1 - killer;
    EXPECT_EQ(room.Own(killer).fragsCount, 1);
    EXPECT_EQ(room.Own(killer).playerInfo.score, GameController::KillScoreReward);
    EXPECT_EQ(room.Own(killer).playerInfo.killAssistsCount, 0);
    EXPECT_EQ(room.Own(helper).fragsCount, 0);
    EXPECT_EQ(room.Own(helper).playerInfo.killAssistsCount, 1);
    EXPECT_EQ(room.Own(helper).playerInfo.score, GameController::KillAssistScoreReward);
    // The loop takes in client 3, which took no part, so credit has to reach bystanders as well as
    // the two attackers and the victim.
    for (size_t i = 0; i < 4; ++i) {
      EXPECT_EQ(room.Copy(i, 2).lastKillerId, killerViewId) << "client " << i << " names the same killer";
      // Compared without order, because in the same-frame case either attacker may be listed
      // first; an attacker listed twice would still fail.
      EXPECT_THAT(room.Copy(i, 2).myDamagers,
                  ::testing::UnorderedElementsAre(room.viewIds[0], room.viewIds[1]))
          << "client " << i;
      EXPECT_EQ(room.Copy(i, killer).fragsCount, 1) << "client " << i;
      EXPECT_EQ(room.Copy(i, helper).playerInfo.killAssistsCount, 1) << "client " << i;
      EXPECT_EQ(room.Copy(i, 2).playerInfo.deathCount, 1) << "client " << i;
    }
  }
}

// Tries both sides of the boundary from 8 hit points: 8 - 8 = 0 kills, 8 - 7.5 = 0.5 leaves the
// rooster alive with no kill counted, and 9 is more than is left yet stops at 0.
TEST(Damage, AHitOfExactlyTheRemainingHitPointsKills) {
  struct Case {
    float damage;
    float left;
  };
  for (const Case& c : {Case{8, 0}, Case{7.5f, 0.5f}, Case{9, 0}}) {
    SCOPED_TRACE(c.damage);
    CombatRoom room({.teams = {TeamID::None, TeamID::None, TeamID::None}});
    room.SetHp(1, 8);
    room.Hit(0, 1, c.damage);
    room.Settle();
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_FLOAT_EQ(room.Copy(i, 1).HP(), c.left) << "client " << i;
      EXPECT_EQ(room.Copy(i, 1).IsAlive(), c.left > 0) << "client " << i;
      EXPECT_EQ(room.Copy(i, 1).playerInfo.deathCount, c.left > 0 ? 0 : 1) << "client " << i;
      EXPECT_EQ(room.Copy(i, 0).fragsCount, c.left > 0 ? 0 : 1) << "client " << i;
    }
  }
}

// A refused hit must leave no trace at all: hit points stay at 70 and the attacker is not listed
// among the damagers, where it could later earn an assist. A counted one gives 70 - 20 = 50 and
// one damager.
TEST(Damage, ATeamMatesHitChangesNothingInTeamFightButHurtsInTheOtherTeamModes) {
  struct Case {
    GameMode mode;
    bool hurts;
  };
  for (const Case& c : {Case{GameMode::TeamFight, false}, Case{GameMode::CaptureFlag, true},
                        Case{GameMode::BattleRoyaleTeams, true}}) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    // Clients 0 and 1 are the team mates and client 2 is the opponent, so a single room covers
    // both kinds of hit.
    CombatRoom room({.teams = {TeamID::TeamA, TeamID::TeamA, TeamID::TeamB}, .mode = c.mode});
    room.Hit(0, 1, 20);
    room.Settle();
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(room.Copy(i, 1).HP(), c.hurts ? 50 : 70) << "client " << i;
      EXPECT_EQ(room.Copy(i, 1).myDamagers.size(), c.hurts ? 1u : 0u) << "client " << i;
    }
    // The other team is fair game in every mode.
    room.Hit(0, 2, 20);
    room.Settle();
    EXPECT_EQ(room.Own(2).HP(), 50);
  }
}

// A body part takes the size of the damage and then scales it: -5 on the head becomes 5 * 2 = 10
// and leaves 60. The root receiver uses the sign as it comes, so -5 there neither hurts nor heals
// and 70 stays.
TEST(Damage, NegativeDamageOnABodyPartCountsAsItsSizeButNotThroughTheCharactersOwnReceiver) {
  struct Case {
    const char* name;
    float damage;
    BodyPart part;
    bool root;
    float hp;
  };
  const Case cases[] = {
      {"body", -5, BodyPart::Body, false, 65},
      {"head: doubled", -5, BodyPart::Head, false, 60},
      {"head, positive", 5, BodyPart::Head, false, 60},
      {"root receiver", -5, BodyPart::Body, true, 70},
      {"root receiver, positive", 5, BodyPart::Body, true, 65},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CombatRoom room({.teams = {TeamID::None, TeamID::None}});
    // The root receiver sits on the character itself and is called directly, past the hit boxes,
    // so the part named in these cases plays no role.
    if (c.root) {
      room.Copy(0, 1).GetComponent<character::DamageReciver2>()->Damage(c.damage, room.viewIds[0]);
    } else {
      room.Hit(0, 1, c.damage, c.part);
    }
    room.Settle();
    EXPECT_EQ(room.Own(1).HP(), c.hp);
    EXPECT_EQ(room.Copy(0, 1).HP(), c.hp);
  }
}

// The calls go out through the net view directly, so the receiving side has to judge the numbers.
// NaN is worth its own case because every ordered comparison with it is false, so a plain test for
// values below zero would let it pass.
TEST(Damage, HitsAndHitPointsFromTheWireThatAreNoSizesAreRefused) {
  struct Case {
    const char* call;
    float value;
  };
  for (const Case& c : {Case{"DamageRPC", -30}, Case{"DamageRPC", std::nanf("")}, Case{"UpdateHP", -1},
                        Case{"UpdateHP", std::numeric_limits<float>::infinity()}}) {
    SCOPED_TRACE(std::string(c.call) + " " + std::to_string(c.value));
    CombatRoom room({.teams = {TeamID::None, TeamID::None}});
    core::NetView& view = *room.Copy(0, 1).netView();
    if (std::string(c.call) == "DamageRPC") {
      view.RPC(c.call, core::RpcTarget::All, c.value, static_cast<int32_t>(room.viewIds[0]));
    } else {
      view.RPC(c.call, core::RpcTarget::All, c.value);
    }
    room.Settle();
    for (size_t i = 0; i < 2; ++i) {
      // The equality also catches a NaN that got into the hit points, since NaN equals nothing.
      EXPECT_EQ(room.Copy(i, 1).HP(), 70) << "client " << i;
      EXPECT_TRUE(room.Copy(i, 1).myDamagers.empty()) << "client " << i;
    }
  }
}

// Client 2 plays a hostile player: it sends what only a rooster's owner sends ("UpdateHP" 0), damage in
// the name of a rooster it does not control, damage of no one's (the master client's word only) and
// damage from its own rooster while that is dead. Nobody is hurt; the same hit from its live rooster
// counts.
TEST(Damage, ACallerHurtsOnlyWithALiveAttackerItControls) {
  struct Case {
    const char* what;
    const char* call;
    float value;
    int attacker;  // index of the rooster named as attacker; -1 for none
    bool attackerDead;
    float left;
  };
  // The refused calls would each be fatal if they counted, with 100 damage against 70 hit points
  // or hit points set to 0, so a leak shows in IsAlive too. The accepted hit stays below that: 70
  // - 30 = 40.
  const Case cases[] = {
      {"the victim's hit points from a client that does not own it", "UpdateHP", 0, -1, false, 70},
      {"damage in the name of another player's rooster", "DamageRPC", 100, 0, false, 70},
      {"damage of no one's from a client that is not the master", "DamageRPC", 100, -1, false, 70},
      {"damage from its own dead rooster", "DamageRPC", 100, 2, true, 70},
      {"damage from its own live rooster", "DamageRPC", 30, 2, false, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CombatRoom room({.teams = {TeamID::None, TeamID::None, TeamID::None}});
    // Kills client 2's rooster first, 10 damage on 5 hit points. The assertion looks at client 1's
    // copy because client 1 owns the coming victim, and it must know of the death before the dead
    // attacker's damage arrives.
    if (c.attackerDead) {
      room.SetHp(2, 5);
      room.Hit(0, 2, 10);
      room.Settle();
      ASSERT_FALSE(room.Copy(1, 2).IsAlive());
    }
    // Taken from client 2's world, which makes client 2 the sender of the call whatever attacker
    // the arguments name.
    core::NetView& victim = *room.Copy(2, 1).netView();
    if (std::string(c.call) == "UpdateHP") {
      victim.RPC(c.call, core::RpcTarget::All, c.value);
    } else {
      // The table's -1 turns into view id 0, which stands for nobody. An index of 0 is something
      // else: it names client 0's rooster and is sent as that rooster's view id.
      const int32_t attacker =
          c.attacker < 0 ? 0 : static_cast<int32_t>(room.viewIds[static_cast<size_t>(c.attacker)]);
      victim.RPC(c.call, core::RpcTarget::All, c.value, attacker);
    }
    room.Settle();
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_FLOAT_EQ(room.Copy(i, 1).HP(), c.left) << "client " << i;
      EXPECT_TRUE(room.Copy(i, 1).IsAlive()) << "client " << i;
    }
  }
}

// The hit made during the wait is dropped, not stored: hit points go 70, 70, 60, 50, whereas a
// stored hit would bring the last value down to 40.
TEST(Damage, BodyPartHitsWaitWhileTheBattleRoyaleLobbyGathersItsPlayersButOtherDamageCounts) {
  CombatRoom room({.teams = {TeamID::None, TeamID::None}, .mode = GameMode::BattleRoyalePvP});
  // Set in the world of client 0 alone, the one that shoots, so it is the shooter's side that
  // holds the hit back.
  CharacterMotor::BattleRoyaleLobbyWaiting(room.sim.World(0)) = true;
  room.Hit(0, 1, 10);
  room.Settle();
  EXPECT_EQ(room.Own(1).HP(), 70);
  // The zone's damage reaches the character through its own receiver, from nobody.
  room.Copy(0, 1).GetComponent<character::DamageReciver2>()->Damage(10, 0);
  room.Settle();
  EXPECT_EQ(room.Own(1).HP(), 60);
  CharacterMotor::BattleRoyaleLobbyWaiting(room.sim.World(0)) = false;
  room.Hit(0, 1, 10);
  room.Settle();
  EXPECT_EQ(room.Own(1).HP(), 50);
}

// Both hits of 100 are fatal on their own against 70 hit points, and both leave before either
// shooter has heard of the other's. The second one reaches an owner that is already dead and must
// not start the death again anywhere.
TEST(Damage, EveryClientRunsTheDeathOnceEvenWhenMoreFatalHitsArrive) {
  CombatRoom room({.teams = {TeamID::None, TeamID::None, TeamID::None}});
  // One counter per client, so a death run twice on one client cannot make up for one missed on
  // another.
  std::vector<int> crashes(3, 0), killed(3, 0);
  std::vector<core::Subscription> keep;
  for (size_t i = 0; i < 3; ++i) {
    keep.push_back(room.Copy(i, 2).PlayerCrashed.Subscribe([&crashes, i](CharacterMotor&) { ++crashes[i]; }));
    keep.push_back(GameController::PlayerKilled(room.sim.World(i)).Subscribe([&killed, i](CharacterMotor&) {
      ++killed[i];
    }));
  }
  std::vector<int> hurtBy;
  // Listens on the owner's copy, where hits are decided; an entry here is a hit that the owner
  // accepted.
  keep.push_back(room.Own(2).DamagedBySomeone.Subscribe(
      [&hurtBy](CharacterMotor&, int from) { hurtBy.push_back(from); }));
  room.Hit(0, 2, 100);
  room.Hit(1, 2, 100);
  room.Settle();
  EXPECT_EQ(hurtBy.size(), 1u) << "the owner takes the first fatal hit only";
  for (size_t i = 0; i < 3; ++i) {
    const CharacterMotor& victim = room.Copy(i, 2);
    EXPECT_EQ(crashes[i], 1) << "client " << i;
    EXPECT_EQ(killed[i], 1) << "client " << i;
    EXPECT_FALSE(victim.characterController->enabled()) << "client " << i;
    EXPECT_FALSE(BodyShown(victim)) << "client " << i;
    EXPECT_TRUE(victim.characterAnimation->animator->GetBool("Death_b")) << "client " << i;
    EXPECT_EQ(victim.playerInfo.deathCount, 1) << "client " << i;
  }
  // Either attacker may come first, so only the sums are fixed. The later hit takes no hit points,
  // yet its sender still gets the assist.
  EXPECT_EQ(room.Own(0).fragsCount + room.Own(1).fragsCount, 1);
  EXPECT_EQ(room.Own(0).playerInfo.killAssistsCount + room.Own(1).playerInfo.killAssistsCount, 1);
}

TEST(Damage, ADeathEndsAReloadUnderWayOnEveryClient) {
  CombatRoom room({.teams = {TeamID::None, TeamID::None, TeamID::None}});
  weapons::BaseWeaponScript& gun = *room.Own(2).GetComponent<weapons::PlayerWeaponManager>()->CurrentWeapon;
  gun.SetAmmo(1);
  gun.Reload();
  // Long enough for the reload to be under way and too short for it to finish; the assertion below
  // makes sure the death really interrupts something.
  room.sim.RunFor(0.1);
  ASSERT_TRUE(gun.isReloading);
  room.Hit(0, 2, 100);
  room.Settle();
  // Gives any step of the reload that outlived the death time to run, so that it would show in the
  // flag or in a world's log.
  room.sim.RunFor(1.5);
  EXPECT_FALSE(gun.isReloading) << "the owner can shoot once it is back";
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_FALSE(support::Logged(room.sim.World(i), "while disabled")) << "client " << i;
  }
}

// The shooter's client hides the victim on its own reckoning, before the owner has answered, and
// must take that back when the owner's hit points say otherwise.
TEST(Damage, TheShooterSeesAFatalHitAtOnceAndTheVictimShowsAgainIfItWasHealedMeanwhile) {
  CombatRoom room({.teams = {TeamID::None, TeamID::None, TeamID::None}});
  room.SetHp(1, 10);
  // The owner picks up health while the shot is on its way.
  room.Own(1).ApplyHeal(40);
  // Client 0 has not heard of the heal, so its copy goes from 10 to 0 and is hidden at once. The
  // owner counts 10 + 40 - 10 = 40 and the rooster lives. Client 2 predicts nothing and keeps
  // showing the body.
  room.Hit(0, 1, 10);
  EXPECT_FALSE(BodyShown(room.Copy(0, 1))) << "the shooter sees the ghost without waiting";
  EXPECT_TRUE(BodyShown(room.Copy(2, 1)));
  room.Settle();
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(room.Copy(i, 1).HP(), 40) << "client " << i;
    EXPECT_TRUE(BodyShown(room.Copy(i, 1))) << "client " << i;
  }

  // A fatal hit that the owner confirms keeps the ghost.
  room.Hit(0, 1, 40);
  room.Settle();
  EXPECT_FALSE(BodyShown(room.Copy(0, 1)));
  EXPECT_EQ(room.Own(1).HP(), 0);
}

// The list of damagers belongs to one life. Client 0 helps with the first death only, so after two
// deaths it must still have one assist and the score of one, while client 1 has two kills.
TEST(Damage, AnAttackerFromAnEarlierLifeGetsNoAssist) {
  CombatRoom room({.teams = {TeamID::None, TeamID::None, TeamID::None}});
  room.Hit(0, 2, 8);
  room.Settle();
  room.Hit(1, 2, 100);
  room.Settle();
  EXPECT_EQ(room.Own(0).playerInfo.killAssistsCount, 1);
  room.Own(2).Respawn();
  // A full second, because a respawned rooster cannot be hurt for its first half second; with the
  // shorter default wait the next hit might be ignored.
  room.Settle(1);
  for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(room.Copy(i, 2).myDamagers.empty()) << "client " << i;

  room.Hit(1, 2, 100);
  room.Settle();
  EXPECT_EQ(room.Own(1).fragsCount, 2);
  EXPECT_EQ(room.Own(0).playerInfo.killAssistsCount, 1);
  EXPECT_EQ(room.Own(0).playerInfo.score, GameController::KillAssistScoreReward);
  EXPECT_EQ(room.Own(2).playerInfo.deathCount, 2);
}

TEST(Damage, ARespawnedCharacterStaysAtZeroHitPointsUnhurtAndStillForHalfASecond) {
  CombatRoom room({.teams = {TeamID::None, TeamID::None}});
  // The owner's map has one spawn point.
  {
    // Only client 1's world gets the point, since the position is checked on the owner. With a
    // single point the place is certain and can be compared to within 0.1.
    engine::World& world = room.sim.World(1);
    engine::World::SpawnBatch batch(world);
    engine::GameObject& points = world.CreateObject("RespawnPoints");
    world.CreateObject("Point", &points.transform()).transform().SetPosition(Vec3(-10, 0.05f, 6));
    world.CreateObject("Arena").AddComponent<match::ArenaScript>().RespawnPointsContainer =
        &points.transform();
  }
  room.Hit(0, 1, 100);
  room.Settle();
  std::vector<int> respawned(2, 0);
  std::vector<core::Subscription> keep;
  for (size_t i = 0; i < 2; ++i) {
    keep.push_back(
        room.Copy(i, 1).PlayerRespawned.Subscribe([&respawned, i](CharacterMotor&) { ++respawned[i]; }));
  }
  CharacterMotor& owner = room.Own(1);
  owner.Respawn();
  // The half second is measured from the moment the owner's body shows. The test then waits for
  // client 0's copy as well, because a hidden hit box cannot be hit and the shot below would fail.
  ASSERT_TRUE(room.sim.RunUntil([&] { return BodyShown(owner); }));
  const double shown = room.sim.Now();
  ASSERT_TRUE(room.sim.RunUntil([&] { return BodyShown(room.Copy(0, 1)); }));
  EXPECT_EQ(respawned, (std::vector<int>{1, 1}));
  EXPECT_LT(Vec3::Distance(owner.transform().position(), Vec3(-10, 0.05f, 6)), 0.1f);
  EXPECT_TRUE(room.Copy(0, 1).characterController->enabled());

  const Vec3 standing = owner.transform().position();
  // Looking along +z makes the forward input (0, 1) a walk along +z, the axis compared at the end.
  owner.TargetAndLookPoint = standing + Vec3(0, 0, 10);
  owner.moveNormalDir = engine::Vec2(0, 1);
  room.Hit(0, 1, 30);
  // Stops just short of the half second, so the checks below still fall within the time when hit
  // points are 0 and neither hits nor movement count.
  room.sim.RunUntil([&] { return room.sim.Now() - shown > 0.45; });
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(room.Copy(i, 1).HP(), 0) << "client " << i;
    EXPECT_TRUE(room.Copy(i, 1).myDamagers.empty()) << "client " << i;
  }
  EXPECT_LT(Vec3::Distance(owner.transform().position(), standing), 0.05f) << "no walking at 0 HP";

  // Carries on past the half second. All 70 hit points come back, not 40, so the hit of 30 was
  // dropped and not merely put off, and the movement input set earlier now takes effect.
  room.Settle();
  for (size_t i = 0; i < 2; ++i) EXPECT_EQ(room.Copy(i, 1).HP(), 70) << "client " << i;
  EXPECT_GT(owner.transform().position().z, standing.z + 1) << "walking again";
  EXPECT_EQ(room.Own(1).playerInfo.deathCount, 1);
}

// Every client shoots at random others for a while through slow, lossy links; the dead come back a
// second later.
TEST(Damage, WithSlowLossyLinksEveryDeathIsCreditedToExactlyOneKillerOnEveryClient) {
  constexpr size_t CLIENTS = 4;
  // Both the room's seed and the generator's below are fixed, so a failing run can be repeated.
  CombatRoom room({.teams = std::vector<TeamID>(CLIENTS, TeamID::None),
                   .link = {.latency = 0.1, .jitter = 0.03, .loss = 0.1},
                   .seed = 11});
  // (victim's owner, killer's view id) of every death, as each client saw them.
  std::vector<std::vector<std::pair<size_t, int>>> deaths(CLIENTS);
  std::vector<core::Subscription> keep;
  for (size_t i = 0; i < CLIENTS; ++i) {
    // Notes each death in the order this client saw it, with the view id turned into the owner's
    // index so that the lists can be compared between clients. The index i is captured by value
    // because the loop variable is gone when the callback runs.
    keep.push_back(GameController::PlayerKilled(room.sim.World(i)).Subscribe([&, i](CharacterMotor& dead) {
      for (size_t owner = 0; owner < CLIENTS; ++owner) {
        if (dead.ViewId() == room.viewIds[owner]) deaths[i].emplace_back(owner, dead.lastKillerId);
      }
    }));
  }
  std::mt19937 random(7);
  std::vector<double> diedAt(CLIENTS, -1);
  for (int frame = 0; frame < 60 * 20; ++frame) {
    for (size_t attacker = 0; attacker < CLIENTS; ++attacker) {
      // The offset is 1 to 3, so nobody picks itself: attacker 2 drawing 1 gives (2 + 1 + 1) % 4 =
      // 0.
      const size_t victim = (attacker + 1 + random() % (CLIENTS - 1)) % CLIENTS;
      // About one frame in six brings a shot, with damage from 10 to 39, so a full rooster needs
      // at least two hits and assists can occur. TryHit is used because the chosen victim may be
      // dead and its box hidden.
      if (random() % 6 == 0) room.TryHit(attacker, victim, static_cast<float>(10 + random() % 30));
    }
    // diedAt is -1 while the rooster lives and otherwise holds the time at which its death was
    // first noticed, from which the second before the respawn is counted.
    for (size_t owner = 0; owner < CLIENTS; ++owner) {
      CharacterMotor& character = room.Own(owner);
      if (character.IsAlive()) {
        diedAt[owner] = -1;
      } else if (diedAt[owner] < 0) {
        diedAt[owner] = room.sim.Now();
      } else if (room.sim.Now() - diedAt[owner] > 1) {
        character.Respawn();
      }
    }
    room.sim.Step();
  }
  // Longer than elsewhere, so that what the lossy link delayed arrives before the clients are
  // compared.
  room.Settle(2);

  int frags = 0, deathsCounted = 0;
  for (size_t owner = 0; owner < CLIENTS; ++owner) {
    frags += room.Own(owner).fragsCount;
    deathsCounted += room.Own(owner).playerInfo.deathCount;
  }
  // Keeps the equality below from passing on a run in which hardly anyone died.
  EXPECT_GT(deathsCounted, 20);
  EXPECT_EQ(frags, deathsCounted) << "one kill for every death";
  for (size_t i = 0; i < CLIENTS; ++i) {
    EXPECT_EQ(static_cast<int>(deaths[i].size()), deathsCounted) << "client " << i;
    for (size_t victim = 0; victim < CLIENTS; ++victim) {
      // Compared victim by victim, with client 0's list as the reference: the sequence of killers
      // of one rooster must match, while deaths of different roosters may reach clients in
      // different orders.
      std::vector<int> killersHere, killersAtZero;
      for (const auto& [owner, killer] : deaths[i]) {
        if (owner == victim) killersHere.push_back(killer);
      }
      for (const auto& [owner, killer] : deaths[0]) {
        if (owner == victim) killersAtZero.push_back(killer);
      }
      EXPECT_EQ(killersHere, killersAtZero) << "client " << i << " names the killers of " << victim;
    }
    // Here the reference is the owner's copy, whose counters every other client must have reached.
    for (size_t owner = 0; owner < CLIENTS; ++owner) {
      const CharacterMotor& copy = room.Copy(i, owner);
      const CharacterMotor& truth = room.Own(owner);
      EXPECT_EQ(copy.fragsCount, truth.fragsCount) << "client " << i << ", rooster " << owner;
      EXPECT_EQ(copy.playerInfo.killAssistsCount, truth.playerInfo.killAssistsCount);
      EXPECT_EQ(copy.playerInfo.deathCount, truth.playerInfo.deathCount);
      EXPECT_EQ(copy.playerInfo.score, truth.playerInfo.score);
    }
  }
}

// When an owner starts its counters again from 0, every client hears what they were, after every update
// the owner sent before: the period's last word on that player, also when its last kill was on the way.
TEST(Damage, AnOwnersRestartOfItsCountersTellsEveryClientWhatTheyWere) {
  CombatRoom room({.teams = {TeamID::None, TeamID::None, TeamID::None}});
  // Keeps whole reports per client, not just a count, so both the number of restarts and the
  // values they carried can be checked.
  std::vector<std::vector<CharacterMotor::PeriodCounters>> heard(3);
  std::vector<core::Subscription> keep;
  for (size_t i = 0; i < 3; ++i) {
    keep.push_back(CharacterMotor::CountersRestarted(room.sim.World(i))
                       .Subscribe([&heard, i](CharacterMotor&, const CharacterMotor::PeriodCounters& last) {
                         heard[i].push_back(last);
                       }));
  }
  room.Hit(0, 2, 100);
  room.Settle();
  CharacterMotor& killer = room.Own(0);
  ASSERT_EQ(killer.fragsCount, 1);
  // Another kill's update leaves, and the restart right behind it.
  killer.fragsCount = 2;
  // No simulation step lies between the two calls, so the other clients still count 1 kill when
  // both leave. Hearing 2 from the restart shows that the last update was not lost or overtaken.
  killer.SynsProps();
  killer.ResetFragsCount();
  room.Settle();
  for (size_t i = 0; i < 3; ++i) {
    ASSERT_EQ(heard[i].size(), 1u) << "client " << i;
    const CharacterMotor::PeriodCounters& last = heard[i][0];
    EXPECT_EQ(last.kills, 2) << "client " << i;
    EXPECT_EQ(room.Copy(i, 0).fragsCount, 0) << "client " << i;
  }
  killer.ResetFragsCount();
  room.Settle();
  EXPECT_EQ(heard[1].size(), 1u) << "counters already at 0 restart nothing";
}

}  // namespace
}  // namespace charactertest
