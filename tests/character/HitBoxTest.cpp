/*
 * Checks where a rooster can be hit and what a hit there costs, in a single world without a
 * network. Lines cast through the physics engine stand in for bullets and show which part they
 * meet first; direct calls on the parts then show how the damage is scaled on its way to the
 * character.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "CharacterWorld.h"
#include "character/BodyPartDmgReceiver.h"
#include "character/DamageReciver2.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

namespace charactertest {
namespace {

using core::BodyPart;

// What a bullet's line from `from` towards `to` meets first on a rooster standing at the origin:
// the body part, or nothing when it meets no hit box.
const character::BodyPartDmgReceiver* FirstPart(engine::World& world, const Vec3& from, const Vec3& to) {
  // Trigger colliders are included in the cast. Only the nearest collider counts: if that is
  // something other than a hit box the result is null, even with a hit box behind it.
  const auto hit = world.Get<engine::Physics>().Linecast(from, to, engine::LayerMask::All(),
                                                         engine::QueryTriggers::Collide);
  if (!hit || hit->collider->gameObject().tag() != character::BodyPartDmgReceiver::TAG) return nullptr;
  return hit->collider->GetComponent<character::BodyPartDmgReceiver>();
}

// The skins share one world and are tried one after another at the origin, each with exactly two
// parts that point back to its own motor.
TEST(HitBoxes, EverySkinHasAHeadAndABodyThatCoverItsCapsuleFromEverySide) {
  CharacterWorld w;
  for (const char* name : {"Rooster", "RoosterWhite", "RoosterBlack", "RoosterGolden"}) {
    SCOPED_TRACE(name);
    CharacterMotor& motor = w.Spawn(Vec3(0, 0, 0), name);
    EXPECT_NE(motor.GetComponent<character::DamageReciver2>(), nullptr) << "the root receiver";
    const auto parts = motor.gameObject().GetComponentsInChildren<character::BodyPartDmgReceiver>();
    ASSERT_EQ(parts.size(), 2u);
    for (const auto* part : parts) {
      EXPECT_EQ(part->myPlayer, &motor);
      EXPECT_EQ(part->gameObject().layer(), 8);
      EXPECT_EQ(part->damageMultiplier, part->bodyPart == BodyPart::Head ? 2 : 1);
    }
    // Lines at the height of the belly and of the head, from eight sides and from above.
    for (int side = 0; side < 8; ++side) {
      // Steps of 45 degrees around the rooster: side 2 is 90 degrees and starts 5 units out along
      // +x. The lines run level to the vertical axis, so each height tests one part alone.
      const float angle = static_cast<float>(side) * 45 * engine::Mathf::DEG2RAD;
      const Vec3 away(5 * std::sin(angle), 0, 5 * std::cos(angle));
      for (const auto& [height, part] : {std::pair{0.5f, BodyPart::Body}, std::pair{1.5f, BodyPart::Head}}) {
        const auto* found = FirstPart(w.world(), away + Vec3(0, height, 0), Vec3(0, height, 0));
        ASSERT_NE(found, nullptr) << "side " << side << ", height " << height;
        EXPECT_EQ(found->bodyPart, part) << "side " << side << ", height " << height;
      }
    }
    // Aims down to belly height, so the line goes on past the head and the head has to be met
    // before the body.
    const auto* fromAbove = FirstPart(w.world(), Vec3(0, 5, 0), Vec3(0, 0.5f, 0));
    ASSERT_NE(fromAbove, nullptr);
    EXPECT_EQ(fromAbove->bodyPart, BodyPart::Head);
    // The next skin stands on the same spot, so the old one must be gone, with a frame run after
    // the removal, or its boxes could catch the next lines.
    w.world().Destroy(motor.gameObject());
    w.Frames(1);
  }
}

// From 70 hit points, 10 on the body leaves 60, 10 on the head costs 20 and leaves 50, and 35 on
// the head costs exactly 70 and leaves 0. No frame runs before the check, so the damage must apply
// at once.
TEST(HitBoxes, AHitOnAPartReachesItsCharacterScaledByThePart) {
  struct Case {
    BodyPart part;
    float damage;
    float hp;
  };
  for (const Case& c :
       {Case{BodyPart::Body, 10, 60}, Case{BodyPart::Head, 10, 50}, Case{BodyPart::Head, 35, 0}}) {
    CharacterWorld w;
    CharacterMotor& motor = w.Spawn(Vec3(0, 0, 0));
    for (auto* part : motor.gameObject().GetComponentsInChildren<character::BodyPartDmgReceiver>()) {
      if (part->bodyPart == c.part) part->Damage(c.damage, 0);
    }
    EXPECT_EQ(motor.HP(), c.hp);
  }
}

}  // namespace
}  // namespace charactertest
