/*
 * Fires pooled gun bullets in a small world and checks when their hits, impact effects and
 * recycling appear. A typical test shoots along +z at a hit recorder or a plain wall, runs the
 * world for a set time, and then compares the recorded hits with the effects counted by object
 * name. Damage is set after the spawn but before the world runs, so the hits of the later frames
 * carry it. The last tests follow a single instance through reuse and through a delayed recycle.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/BulletType.h"
#include "engine/GameObject.h"
#include "weapons/BaseBulletScript.h"
#include "weapons/GunBullet.h"
#include "weapons/WeaponsPoolManager.h"
#include "weapons/WeaponsWorld.h"

namespace weaponstest {
namespace {

using core::BulletType;

// A gun bullet fired from (0, 1, 0) along +z, as a weapon fires it: spawned, then given its damage.
weapons::BaseBulletScript* Fire(WeaponsWorld& w, FakeNetView* shooter, bool isOriginal, float speed = 100,
                                float damage = 12) {
  weapons::BaseBulletScript* bullet =
      w.pool().Shoot(BulletType::GunBullet, Vec3(0, 1, 0), Quat::Identity(), shooter, isOriginal);
  // The ASSERT macros return from a void function, so a helper that returns the bullet can only
  // use EXPECT here.
  EXPECT_NE(bullet, nullptr);
  bullet->speed = speed;
  bullet->SetDamage(damage);
  return bullet;
}

struct FlightCase {
  const char* name;
  float distance;  // to the target's face
  float speed;
  bool hits;
  // Time from the shot to the hit, distance / speed: 50 / 100 = 0.5 and 12 / 40 = 0.3. It is not
  // read when hits is false.
  double impactAfter;
};

class GunBulletFlight : public ::testing::TestWithParam<FlightCase> {};

TEST_P(GunBulletFlight, TheHitComesWhenTheBulletWouldGetThereAndOnlyWithinHalfItsLife) {
  const FlightCase& c = GetParam();
  WeaponsWorld w;
  // The centre lies 0.5 behind the face that the distance is measured to, so a distance of 50 puts
  // it at z = 50.5.
  HitRecorder& target = w.AddTarget("Target", Vec3(0, 1, c.distance + 0.5f));
  FakeNetView& shooter = w.world().CreateObject("Shooter").AddComponent<FakeNetView>();
  const double firedAt = w.Now();
  weapons::BaseBulletScript* bullet = Fire(w, &shooter, true, c.speed);

  // A hit ends the wait early, while the case without one runs to the limit of 2, by which time
  // the bullet has to be back in the pool.
  w.RunUntil([&] { return !target.hits.empty(); }, 2);
  if (!c.hits) {
    EXPECT_TRUE(target.hits.empty());
    EXPECT_FALSE(bullet->gameObject().activeSelf()) << "recycled after lifeTime / 2";
    return;
  }
  ASSERT_EQ(target.hits.size(), 1u);
  // Hits land on frame steps, so the measured time may be off by one step; the 1e-9 absorbs
  // rounding.
  EXPECT_NEAR(target.hits[0].time - firedAt, c.impactAfter, DT + 1e-9);
  EXPECT_EQ(target.hits[0].damage, 12);
  EXPECT_EQ(target.hits[0].attacker, 7);
  EXPECT_EQ(w.CountActiveNamed("BulletParticles"), 1) << "impact shown with the hit";
  w.Frames(2);
  EXPECT_FALSE(bullet->gameObject().activeSelf()) << "recycled the frame after its hit";
}

INSTANTIATE_TEST_SUITE_P(Cases, GunBulletFlight,
                         ::testing::Values(FlightCase{"WallAt50Speed100", 50, 100, true, 0.5},
                                           FlightCase{"WallAt12Speed40", 12, 40, true, 0.3},
                                           FlightCase{"BeyondSpeedTimesHalfLife", 120, 100, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GunBullet, ABulletAtAPlainWallShowsItsImpactOnlyAfterTheFlight) {
  WeaponsWorld w;
  w.AddBox("Wall", Vec3(0, 1, 50.5f), Vec3(10, 10, 1));
  Fire(w, nullptr, true);
  // The wall's face is at 50.5 - 0.5 = 50, so at speed 100 the impact is due at 0.5. The checks at
  // 0.48 and 0.51 lie on either side of it.
  w.Run(0.48);
  EXPECT_EQ(w.CountActiveNamed("BulletParticles"), 0);
  EXPECT_EQ(w.CountActiveNamed("BulletHole"), 0);
  w.Run(0.03);
  EXPECT_EQ(w.CountActiveNamed("BulletParticles"), 1);
  ASSERT_EQ(w.CountActiveNamed("BulletHole"), 1);
  EXPECT_NEAR(w.pool().hole->transform().position().z, 50, 1e-3);
  EXPECT_EQ(w.pool().hole->transform().parent(), &w.world().Find("Wall")->transform()) << "stuck to the wall";
}

struct ReceiverCase {
  const char* name;
  const char* tag;
  // True for the shooter's own bullet, false for the copy that another client shows; both show the
  // effect, but only the first does damage.
  bool isOriginal;
  bool damaged;
  const char* effect;
};

class GunBulletReceiver : public ::testing::TestWithParam<ReceiverCase> {};

TEST_P(GunBulletReceiver, OnlyTheShootersCopyDamagesAndBodyPartsBleedWithoutHoles) {
  const ReceiverCase& c = GetParam();
  WeaponsWorld w;
  HitRecorder& target = w.AddTarget("Target", Vec3(0, 1, 5.5f));
  target.gameObject().SetTag(c.tag);
  Fire(w, nullptr, c.isOriginal);
  w.Run(0.1);
  EXPECT_EQ(!target.hits.empty(), c.damaged);
  EXPECT_EQ(w.CountActiveNamed(c.effect), 1);
  // Neither kind of hole may appear on a hit receiver, whatever its tag or whoever fired.
  EXPECT_EQ(w.CountActiveNamed("BulletHole") + w.CountActiveNamed("PlayerHitBulletHole"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GunBulletReceiver,
    ::testing::Values(ReceiverCase{"OwnCopy", "Untagged", true, true, "BulletParticles"},
                      ReceiverCase{"OthersCopy", "Untagged", false, false, "BulletParticles"},
                      ReceiverCase{"OwnCopyBodyPart", "BodyPart", true, true, "BloodParticles"},
                      ReceiverCase{"OthersCopyBodyPart", "BodyPart", false, false, "BloodParticles"}),
    [](const auto& info) { return std::string(info.param.name); });

// The three short flights end at z = 30 and the last must reach z = 45, so flight state left over
// from an earlier use would make it fall short.
TEST(GunBullet, AReusedBulletFliesItsFullRangeAgain) {
  WeaponsWorld w;
  HitRecorder& near = w.AddTarget("Near", Vec3(-3, 1, 30.5f));
  HitRecorder& far = w.AddTarget("Far", Vec3(3, 1, 45.5f));
  // The same instance each time: fired, hit, recycled, fired again.
  for (int shot = 0; shot < 3; ++shot) {
    weapons::BaseBulletScript* bullet =
        w.pool().Shoot(BulletType::GunBullet, Vec3(-3, 1, 0), Quat::Identity(), nullptr, true);
    bullet->SetDamage(1);
    w.Run(0.4);
  }
  EXPECT_EQ(near.hits.size(), 3u);
  weapons::BaseBulletScript* bullet =
      w.pool().Shoot(BulletType::GunBullet, Vec3(3, 1, 0), Quat::Identity(), nullptr, true);
  bullet->SetDamage(1);
  w.Run(0.5);
  EXPECT_EQ(far.hits.size(), 1u);
}

TEST(GunBullet, AStickyBulletStaysInWhatItHitForItsRecycleDelay) {
  WeaponsWorld w;
  engine::GameObject& wall = w.AddBox("Wall", Vec3(0, 1, 10.5f), Vec3(10, 10, 1));
  weapons::BaseBulletScript* fired =
      w.pool().Shoot(BulletType::GunBullet, Vec3(0, 1, 0), Quat::Identity(), nullptr, true);
  auto& bullet = dynamic_cast<weapons::GunBullet&>(*fired);
  bullet.recycleDelay = 0.5f;
  bullet.SetDamage(1);
  w.Run(0.15);
  ASSERT_TRUE(bullet.gameObject().activeSelf());
  EXPECT_EQ(bullet.transform().parent(), &wall.transform());
  EXPECT_NEAR(bullet.transform().position().z, 10, 1e-3);
  // This brings the time since the shot to 0.55 and the next run to 0.65. A hit at about 0.1 plus
  // the delay of 0.5 ends at 0.6, between the two checks.
  w.Run(0.4);
  EXPECT_TRUE(bullet.gameObject().activeSelf());
  w.Run(0.1);
  EXPECT_FALSE(bullet.gameObject().activeSelf());
}

}  // namespace
}  // namespace weaponstest
