/*
 * Checks which objects the out-of-map floor removes when they touch it: those owned by this
 * client, but nothing tagged as a player. Object builds a fallen thing with a tag, a collider and
 * counting Removable components. The first test hands the collider straight to OnTriggerEnter to
 * try the rules one by one, and the second lets bodies drop through real physics steps to show
 * that the trigger is reached that way too.
 */
#include "match/FloorTrigger.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "match/IFloorRemovable.h"

namespace matchtest {
namespace {

using Kind = match::IFloorRemovable::Kind;

// Stands in for a vehicle or a sandbox object: counts how often the floor removed it.
class Removable : public engine::Component, public match::IFloorRemovable {
 public:
  Kind kind = Kind::Vehicle;
  bool owned = true;
  int removals = 0;

  Kind floorRemovableKind() const override { return kind; }
  bool IsOwnedLocally() const override { return owned; }
  void RemoveFallenObject() override { ++removals; }
};

// Plain pointers into components that the world's objects hold, so they are good only while the
// fixture's world and the object live.
struct Parts {
  std::vector<Removable*> removables;
  engine::BoxCollider* collider = nullptr;
};

class FloorTriggerTest : public ::testing::Test {
 protected:
  FloorTriggerTest() { world.logger().SetSink(nullptr); }

  struct Wanted {
    Kind kind;
    bool owned;
  };

  // An object with a collider and one removable for each wanted one, in that order.
  Parts Object(const std::string& tag, const std::vector<Wanted>& wanted, engine::Vec3 position = {}) {
    engine::GameObject& object = world.CreateObject("Fallen");
    object.SetTag(tag);
    object.transform().SetPosition(position);
    Parts parts;
    for (const Wanted& want : wanted) {
      Removable& removable = object.AddComponent<Removable>();
      removable.kind = want.kind;
      removable.owned = want.owned;
      parts.removables.push_back(&removable);
    }
    parts.collider = &object.AddComponent<engine::BoxCollider>();
    return parts;
  }

  engine::World world;
};

TEST_F(FloorTriggerTest, OnlyTheOwnersCopyIsRemovedAndCharactersNever) {
  struct Case {
    std::string name;
    std::string tag;
    std::vector<Wanted> wanted;
    // Matched by index with `wanted`. For the sandbox car, {0, 1} means that the SandboxObject
    // part is left alone and the Vehicle part is removed once.
    std::vector<int> removals;  // per removable
  };
  const std::vector<Case> cases = {
      {"character", "Player", {{Kind::Vehicle, true}}, {0}},
      {"own vehicle", "Untagged", {{Kind::Vehicle, true}}, {1}},
      {"someone else's vehicle", "Untagged", {{Kind::Vehicle, false}}, {0}},
      {"own sandbox object", "Untagged", {{Kind::SandboxObject, true}}, {1}},
      {"own sandbox car: the vehicle rule wins",
       "Untagged",
       {{Kind::SandboxObject, true}, {Kind::Vehicle, true}},
       {0, 1}},
      {"tagged crate", "Ammo", {{Kind::SandboxObject, true}}, {1}},
  };
  engine::GameObject& floor = world.CreateObject("OutOfMapFloor");
  match::FloorTrigger& trigger = floor.AddComponent<match::FloorTrigger>();
  for (const Case& c : cases) {
    Parts parts = Object(c.tag, c.wanted);
    // Called directly, without a physics step, so each case depends on the tag, kind and ownership
    // alone.
    trigger.OnTriggerEnter(*parts.collider);
    for (size_t i = 0; i < c.removals.size(); ++i)
      EXPECT_EQ(parts.removables[i]->removals, c.removals[i]) << c.name;
  }
}

TEST_F(FloorTriggerTest, BodiesFallingIntoTheFloorMeetItThroughPhysics) {
  engine::GameObject& floor = world.CreateObject("OutOfMapFloor");
  floor.transform().SetPosition({0, -45, 0});
  auto& box = floor.AddComponent<engine::BoxCollider>();
  // Ten units high around y = -45, so the top lies at -40, ten units below where the bodies start.
  box.SetSize({650, 10, 650});
  box.SetIsTrigger(true);
  floor.AddComponent<match::FloorTrigger>();

  Parts car = Object("Untagged", {{Kind::Vehicle, true}}, {0, -30, 0});
  // The same owned vehicle part as the car, so only the tag can make the difference.
  Parts rooster = Object("Player", {{Kind::Vehicle, true}}, {5, -30, 0});
  car.collider->gameObject().AddComponent<engine::Rigidbody>();
  rooster.collider->gameObject().AddComponent<engine::Rigidbody>();
  // Three seconds of simulated time in steps of 0.02.
  for (int frame = 0; frame < 150; ++frame) world.Step(0.02);

  // Exactly one: overlapping the floor for several steps must not remove the object again.
  EXPECT_EQ(car.removables[0]->removals, 1);
  EXPECT_EQ(rooster.removables[0]->removals, 0);
}

}  // namespace
}  // namespace matchtest
