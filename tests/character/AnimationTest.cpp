/*
 * Drives a rooster in a room of two clients and checks that its animation follows its play on both
 * of them, from the running legs to the reload, the death and the pose of the model. A test sets
 * input or fires on client 0's own character, steps the simulation, then reads the animators of
 * the copies. Since the simulation is stepped by hand, clip time can be counted in frames. Within
 * a test the steps build on one another, so each pause has to let the last change cross the
 * network and its clip run out.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "CombatRoom.h"
#include "character/CharacterAnimation.h"
#include "character/CharacterMotor.h"
#include "character/CharacterPose.h"
#include "data/StorageController.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorControllerAsset.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/math/Quat.h"
#include "weapons/BaseWeaponScript.h"
#include "weapons/PlayerWeaponManager.h"

namespace charactertest {
namespace {

using engine::Vec2;

engine::Animator& AnimatorOf(CharacterMotor& character) {
  return *character.characterAnimation->animator;
}

// Layers play independently, so the layer must be named: a rooster can be in RunForward on "Base"
// and in Attack on "TopMovement" at the same time.
std::string State(CharacterMotor& character, std::string_view layer) {
  return AnimatorOf(character).GetCurrentState(layer).name;
}

weapons::PlayerWeaponManager& WeaponsOf(CharacterMotor& character) {
  return *character.GetComponent<weapons::PlayerWeaponManager>();
}

// How many times the clip was started in the world.
int Played(engine::World& world, std::string_view clip) {
  // The static_cast checks nothing at run time, so this holds only for worlds whose audio runs on
  // the silent backend.
  auto& backend = static_cast<engine::SilentAudioBackend&>(world.Get<engine::Audio>().backend());
  // Nothing here clears the records, so the count covers the world's run so far; a caller
  // interested in one event takes the difference of two counts.
  return static_cast<int>(std::count_if(
      backend.records().begin(), backend.records().end(),
      [&](const auto& r) { return r.action == engine::SilentAudioBackend::Action::Play && r.clip == clip; }));
}

// Two clients in one room, each with its rooster; client 0's is the one watched.
class AnimatedRoom : public ::testing::Test {
 protected:
  AnimatedRoom() : room({.teams = {TeamID::None, TeamID::None}}) {}

  CharacterMotor& Owner() { return room.Own(0); }
  // Client 0's rooster as each client shows it.
  std::vector<CharacterMotor*> Everywhere() { return {&room.Copy(0, 0), &room.Copy(1, 0)}; }

  CombatRoom room;
};

// Walks through the inputs one after another on the same rooster. The table fixes the rule for the
// run key: y decides when it is not 0, else x does, with 1 for forward or right, 0 for backward or
// left and 0.5 for standing.
TEST_F(AnimatedRoom, TheLegsOfEveryCopyRunFromTheMovementInputAndTheFootstepsLoopWhileItRuns) {
  struct Case {
    Vec2 input;
    float key;
    const char* baseState;
  };
  const Case cases[] = {
      {Vec2(-1, 1), 1, "RunForward"},  // forward wins over sideways
      {Vec2(0, -1), 0, "RunBackward"}, {Vec2(1, 0), 1, "RunForward"},
      {Vec2(-1, 0), 0, "RunBackward"}, {Vec2(0, 0), 0.5f, "Idle"},
  };
  for (const Case& c : cases) {
    // Only the owner's input is set. Client 1's copy can learn of it through the network alone,
    // which is why both copies are checked after the pause.
    Owner().moveNormalDir = c.input;
    room.Settle(0.6);
    for (size_t i : {0, 1}) {
      CharacterMotor& copy = room.Copy(i, 0);
      SCOPED_TRACE("input " + std::to_string(c.input.x) + ", " + std::to_string(c.input.y) + " on client " +
                   std::to_string(i));
      // The keys 0, 0.5 and 1 are exact as floats, so they are compared without a tolerance.
      EXPECT_EQ(AnimatorOf(copy).GetFloat("Speed_f"), c.key);
      EXPECT_EQ(State(copy, "Base"), c.baseState);
      EXPECT_EQ(copy.footstepsAudio->loop(), c.key != 0.5f);
      if (c.key != 0.5f) {
        EXPECT_TRUE(copy.footstepsAudio->isPlaying());
      }
    }
  }
}

// Tells apart two ways to silence the footsteps: clearing the loop flag, which lets the clip run
// to its end, and stopping the source, which would cut it. The first check comes two frames after
// the stop, too soon for the clip to have run out; the second comes half a second later.
TEST_F(AnimatedRoom, StoppingLetsTheStepBeingHeardFinish) {
  Owner().moveNormalDir = Vec2(0, 1);
  room.Settle(0.5);
  Owner().moveNormalDir = Vec2(0, 0);
  room.sim.Step();
  room.sim.Step();
  EXPECT_FALSE(Owner().footstepsAudio->loop());
  EXPECT_TRUE(Owner().footstepsAudio->isPlaying()) << "the step is not cut";
  room.Settle(0.5);
  EXPECT_FALSE(Owner().footstepsAudio->isPlaying()) << "and no other follows";
}

TEST_F(AnimatedRoom, HeldFireShootsOnceForEveryLoopOfTheAttackClipAtItsShotTime) {
  const weapons::BaseWeaponScript& pistol = *WeaponsOf(Owner()).CurrentWeapon;
  Owner().StartShoot(0);
  ASSERT_TRUE(room.sim.RunUntil([&] { return State(Owner(), "TopMovement") == "Attack"; }, 2));
  // Half a frame off the clip's start, then three loops of 0.3 s at 60 frames a second.
  room.sim.Step();
  const int before = pistol.ammo();
  // 54 frames are 0.9 s, or 18 frames for each 0.3 s loop. A whole number of loops holds the same
  // number of shots wherever in the loop the count starts, so the result is exactly 3.
  for (int frame = 0; frame < 54; ++frame) room.sim.Step();
  EXPECT_EQ(before - pistol.ammo(), 3);
  for (CharacterMotor* copy : Everywhere()) {
    EXPECT_EQ(State(*copy, "TopMovement"), "Attack");
    EXPECT_TRUE(copy->characterAnimation->IsInAttackMode());
  }
  Owner().StopShooting();
  room.Settle(0.6);
  for (CharacterMotor* copy : Everywhere()) {
    EXPECT_EQ(State(*copy, "TopMovement"), "Idle") << "the pistol's clip ends on its own";
    EXPECT_FALSE(copy->characterAnimation->IsInAttackMode());
  }
}

// Under the fixed frame time each shot leaves on the frame whose stretch of clip time reaches the
// attack clip's shot, once a loop: never a frame early, late or twice.
TEST_F(AnimatedRoom, HeldFireShootsOnTheFrameThatReachesTheShotOfEachLoop) {
  const weapons::BaseWeaponScript& pistol = *WeaponsOf(Owner()).CurrentWeapon;
  engine::Animator& animator = AnimatorOf(Owner());
  Owner().StartShoot(0);
  ASSERT_TRUE(room.sim.RunUntil([&] { return State(Owner(), "TopMovement") == "Attack"; }, 2));
  // The attack clip's shot, from the rooster's animation asset, as a place in its loop.
  const engine::AnimatorLayer& top =
      animator.controller()->layers.at(static_cast<size_t>(animator.controller()->FindLayer("TopMovement")));
  const engine::AnimatorState& attack = top.states.at(static_cast<size_t>(top.FindState("Attack")));
  const auto event = std::find_if(attack.events.begin(), attack.events.end(),
                                  [](const engine::AnimationEvent& e) { return e.method == "ShootEvent"; });
  // The iterator is read below for the shot's time, so the test has to end here if the clip has no
  // ShootEvent.
  ASSERT_NE(event, attack.events.end());
  const float loop = attack.length;
  const double frame = room.sim.FrameTime();
  // normalizedTime counts loops and goes on past 1, so 1.25 is a quarter into the second loop.
  // Dividing the event's time by the clip's length puts the shot on the same scale.
  const float shot = event->time / loop;
  std::vector<int> shotFrames;
  std::vector<int> reachingFrames;
  float before = animator.GetCurrentState("TopMovement").normalizedTime;
  int ammo = pistol.ammo();
  for (int f = 1; f <= 60; ++f) {
    room.sim.Step();
    const float now = animator.GetCurrentState("TopMovement").normalizedTime;
    if (pistol.ammo() < ammo) shotFrames.push_back(f);
    ammo = pistol.ammo();
    // The frame's stretch (before, now] holds k + shot for some loop k.
    const float reached = std::floor(now - shot + 1e-4f);
    // The floor goes up by one on the frame that passes a shot. With a shot at 0.5, a step from
    // 1.45 to 1.51 takes the floor from 0 (0.95) to 1 (1.01), so that frame counts. The 1e-4 lets
    // a frame that lands a hair short through rounding still count as reaching it.
    if (reached > std::floor(before - shot + 1e-4f)) reachingFrames.push_back(f);
    before = now;
  }
  Owner().StopShooting();
  // A second of fire is a little over three loops of the clip.
  EXPECT_GE(shotFrames.size(), 3u);
  EXPECT_EQ(shotFrames, reachingFrames);
  for (size_t i = 1; i < shotFrames.size(); ++i) {
    // Shots lie one loop apart, 0.3 s / (1/60 s) = 18 frames. The quotient of floating-point
    // values can fall just under 18, so it is rounded, not cut off.
    EXPECT_EQ(shotFrames[i] - shotFrames[i - 1], static_cast<int>(std::lround(loop / frame)));
  }
}

// A tap of fire with the pistol: its attack clip plays its cycle to the end, then goes back to idle,
// at once with autoshoot on, through the clip's own cross-fade with it off.
TEST_F(AnimatedRoom, WithAutoshootOnAFinishedAttackCycleReturnsToIdleAtOnce) {
  struct Case {
    bool autoshoot;
    bool fades;
  };
  for (const Case c : {Case{true, false}, Case{false, true}}) {
    // The setting belongs to client 0's world, where the shooter lives, and is put in place before
    // the attack starts.
    data::StorageController::instance(room.sim.World(0))->SetAutoshootEnabled(c.autoshoot);
    Owner().StartShoot(0);
    ASSERT_TRUE(room.sim.RunUntil([&] { return State(Owner(), "TopMovement") == "Attack"; }, 2));
    Owner().StopShooting();
    ASSERT_TRUE(room.sim.RunUntil([&] { return State(Owner(), "TopMovement") == "Idle"; }, 1));
    // RunUntil stops on the first frame that reports Idle, so a cross-fade that has just begun is
    // still under way here. With autoshoot on there must be none.
    EXPECT_EQ(AnimatorOf(Owner()).IsInTransition("TopMovement"), c.fades) << "autoshoot " << c.autoshoot;
    EXPECT_FALSE(Owner().characterAnimation->IsInAttackMode());
    // Lets the fade finish, so that the next case starts from a settled idle.
    room.Settle(0.5);
  }
}

// One long run through reload, weapon change, death and respawn, where each part starts from the
// state the one before it left. Both clients' copies are checked after each part, though the
// actions are taken on the owner's side or through a hit.
TEST_F(AnimatedRoom, EveryClientShowsTheReloadTheWeaponSetTheDeathAndTheRespawn) {
  weapons::BaseWeaponScript& pistol = *WeaponsOf(Owner()).CurrentWeapon;
  Owner().StartShoot(0);
  room.Settle(0.5);
  Owner().StopShooting();
  room.Settle(0.5);
  // Without a spent round the full magazine checked further down would prove nothing about the
  // reload.
  ASSERT_LT(pistol.ammo(), pistol.MAX_AMMO);
  pistol.Reload();
  room.Settle(0.3);
  for (CharacterMotor* copy : Everywhere()) EXPECT_EQ(State(*copy, "TopMovement"), "Reload");
  room.Settle(1.2);
  for (CharacterMotor* copy : Everywhere()) EXPECT_EQ(State(*copy, "TopMovement"), "Idle");
  EXPECT_EQ(pistol.ammo(), pistol.MAX_AMMO) << "the clip's end finished the reload";

  WeaponsOf(Owner()).SelectWeapon(std::string_view("AK"));
  room.Settle(0.3);
  for (CharacterMotor* copy : Everywhere()) {
    ASSERT_EQ(WeaponsOf(*copy).CurrentWeapon->gunId(), "AK");
    EXPECT_EQ(AnimatorOf(*copy).GetFloat("WeaponIndex"), WeaponsOf(*copy).CurrentWeapon->animIndex);
    EXPECT_GT(AnimatorOf(*copy).GetFloat("WeaponIndex"), 0);
  }

  // Taken before the hit, so that only the sound of this kill is counted in the difference.
  const int killsHeard = Played(room.sim.World(1), "kill");
  room.Hit(1, 0, 100);
  room.Settle(0.5);
  for (CharacterMotor* copy : Everywhere()) {
    EXPECT_EQ(State(*copy, "Death"), "Death");
    EXPECT_TRUE(AnimatorOf(*copy).GetBool("Death_b"));
  }
  EXPECT_EQ(Played(room.sim.World(1), "kill") - killsHeard, 1) << "the killer's client hears its kill";
  EXPECT_EQ(Played(room.sim.World(0), "kill"), 0);

  Owner().Respawn();
  room.Settle(1.0);
  for (CharacterMotor* copy : Everywhere()) {
    EXPECT_EQ(State(*copy, "Death"), "Alive");
    EXPECT_FALSE(AnimatorOf(*copy).GetBool("Death_b"));
  }
}

// Reads the transforms of the model itself on client 1's copy, while the input is given on client
// 0. So it covers the whole way from the owner's input to the limbs another player sees.
TEST_F(AnimatedRoom, TheCopysModelStepsWhileItRunsAndRaisesItsWingsToShoot) {
  using character::CharacterPose;
  CharacterMotor& copy = room.Copy(1, 0);
  const CharacterPose& pose = *copy.GetComponentInChildren<CharacterPose>();
  // These are copies by value, taken before any movement; the pose is read live and compared with
  // them through the rest of the test.
  const Vec3 leftRest = pose.leftLeg->localPosition();
  const Vec3 rightRest = pose.rightLeg->localPosition();
  const engine::Quat wingRest = pose.rightWing->localRotation();

  Owner().moveNormalDir = Vec2(0, 1);
  room.Settle(0.6);
  float lowest = 0, highest = 0, lifted = 0;
  // One loop of the run clip.
  for (int frame = 0; frame < 36; ++frame) {
    room.sim.Step();
    const float left = pose.leftLeg->localPosition().z - leftRest.z;
    const float right = pose.rightLeg->localPosition().z - rightRest.z;
    EXPECT_NEAR(left, -right, 1e-4f) << "the legs step in turn";
    // The extremes start at 0, the rest position, so a leg that stays still or swings to one side
    // only fails the checks after the loop.
    lowest = std::min(lowest, left);
    highest = std::max(highest, left);
    lifted = std::max(lifted, pose.leftLeg->localPosition().y - leftRest.y);
  }
  EXPECT_GT(highest, 0.9f * CharacterPose::STRIDE);
  EXPECT_LT(lowest, -0.9f * CharacterPose::STRIDE);
  EXPECT_GT(lifted, 0.9f * CharacterPose::LIFT);

  Owner().moveNormalDir = Vec2(0, 0);
  room.Settle(0.6);
  EXPECT_EQ(pose.leftLeg->localPosition(), leftRest) << "standing, the legs are at rest";
  EXPECT_EQ(pose.rightLeg->localPosition(), rightRest);

  Owner().StartShoot(0);
  room.Settle(0.5);
  // The slack of 1 allows for a wing that is not quite at its full angle; the check after the fire
  // stops demands a return to within 0.1 of rest.
  EXPECT_GE(engine::Quat::Angle(pose.rightWing->localRotation(), wingRest), CharacterPose::HOLD_ANGLE - 1);
  Owner().StopShooting();
  room.Settle(0.8);
  EXPECT_LT(engine::Quat::Angle(pose.rightWing->localRotation(), wingRest), 0.1f) << "back at rest";
}

}  // namespace
}  // namespace charactertest
