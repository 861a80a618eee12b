/*
 * Runs bodyguards in a room of two clients, where client 0's rooster is the owner and client 1's
 * the attacker. CallGuard makes the bodyguard on client 0 and waits for its copy on client 1;
 * HitOwner then hurts the owner from client 1's side, which is what gives the bodyguard an enemy.
 * Following, choosing an enemy, fighting and dying are read from client 0's bodyguard, and the
 * copy is looked up by view id to see what the other client gets. The widget tests go through the
 * same call and dismissal by pressing its buttons.
 */
#include <gtest/gtest.h>

#include <string>

#include "character/BodyPartDmgReceiver.h"
#include "companions/Bodyguard.h"
#include "companions/BodyguardsWidget.h"
#include "companions/ZombieRoom.h"
#include "data/DataModel.h"
#include "data/ShopItem.h"
#include "engine/templates/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace companionstest {
namespace {

using companions::Bodyguard;

constexpr const char* GUARD_ID = "guard_rooster";

// Two clients in a deathmatch room; client 0's rooster stands at the origin facing +z.
ZombieRoom::Options Deathmatch(const Vec3& second = Vec3(20, 0.05f, 0)) {
  return {.roosters = {Vec3(0, 0.05f, 0), second}, .mode = core::GameMode::PvP};
}

// Client 0's rooster calls its bodyguard; the room runs until every client has it. Client i's copy.
Bodyguard& CallGuard(ZombieRoom& room) {
  CharacterMotor& owner = room.Rooster(0, 0);
  owner.CallBodyguard(GUARD_ID);
  EXPECT_NE(owner.MyBodyguard(), nullptr);
  // The view id is the same on both clients, so it serves to find the copy. The bodyguard exists
  // on client 0 at once but reaches client 1 over the network, hence the wait.
  const int viewId = owner.MyBodyguard()->GetComponent<service::NetViewComponent>()->viewId;
  EXPECT_TRUE(room.sim.RunUntil([&] { return room.sim.Client(1).FindView(viewId) != nullptr; }));
  return *owner.MyBodyguard()->GetComponent<Bodyguard>();
}

// Null while client i has no such view, which is the case before it arrives and after it is
// removed.
Bodyguard* GuardCopy(ZombieRoom& room, size_t i, const Bodyguard& guard) {
  service::NetViewComponent* view = room.sim.Client(i).FindView(guard.netView()->viewId);
  return view ? view->GetComponent<Bodyguard>() : nullptr;
}

// Client 1 hits client 0's rooster with its own rooster, on its copy's body, as its bullet would.
void HitOwner(ZombieRoom& room, float damage) {
  for (auto* part :
       room.Rooster(1, 0).gameObject().GetComponentsInChildren<character::BodyPartDmgReceiver>()) {
    // One hit box is enough: returning after the first keeps the damage to a single hit. The
    // attacker is named by its view id, from which the bodyguard's side learns whom to turn on.
    if (part->bodyPart == core::BodyPart::Body) {
      part->Damage(damage, room.viewIds[1]);
      return;
    }
  }
  ADD_FAILURE() << "no body hit box";
}

TEST(Bodyguard, ItComesBesideItsCallerAndEveryClientSeesItThere) {
  ZombieRoom room(Deathmatch());
  // Lets the rooster settle on the floor, so that its feet are not still moving when the expected
  // place is worked out from them.
  room.sim.RunFor(0.5);
  const Vec3 feet = room.Rooster(0, 0).transform().position();
  room.Rooster(0, 0).CallBodyguard(GUARD_ID);
  ASSERT_NE(room.Rooster(0, 0).MyBodyguard(), nullptr);
  Bodyguard& guard = *room.Rooster(0, 0).MyBodyguard()->GetComponent<Bodyguard>();
  // The owner faces +z, so 3 ahead is +3 in z and 2 to the left is -2 in x.
  EXPECT_LT(Vec3::Distance(guard.transform().position(), feet + Vec3(-2, 0, 3)), 0.01f)
      << "3 ahead and 2 to the left";
  const int viewId = guard.netView()->viewId;
  ASSERT_TRUE(room.sim.RunUntil([&] { return room.sim.Client(1).FindView(viewId) != nullptr; }));
  EXPECT_EQ(guard.myOwner.Get(), &room.Rooster(0, 0));
  Bodyguard* copy = GuardCopy(room, 1, guard);
  ASSERT_NE(copy, nullptr);
  EXPECT_FALSE(copy->IsMine());
  EXPECT_EQ(copy->myOwner.Get(), nullptr) << "the owner is known to the owner's client only";

  // It walks after its owner, and the other client sees it follow.
  room.Rooster(0, 0).transform().SetPosition(Vec3(0, 0.05f, -10));
  room.sim.RunFor(3);
  // It stops on coming within its distance and not at the owner's feet, so that distance plus a
  // small margin is the most that may remain.
  EXPECT_LT(Vec3::Distance(guard.transform().position(), room.Rooster(0, 0).transform().position()),
            guard.minDistToOwner + 0.3f);
  EXPECT_LT(Vec3::Distance(copy->transform().position(), guard.transform().position()), 0.3f);
}

struct FollowCase {
  const char* name;
  float ownerDistance;
  bool walks;
};

class BodyguardFollow : public ::testing::TestWithParam<FollowCase> {};

TEST_P(BodyguardFollow, ItWalksOnlyWhenItsOwnerIsFartherThanItsDistance) {
  ZombieRoom room(Deathmatch());
  Bodyguard& guard = CallGuard(room);
  // The bodyguard arrives about 3.6 units away, farther than its distance, so it first needs time
  // to walk up and stop.
  room.sim.RunFor(1.5);
  ASSERT_FALSE(guard.isChasingOwner);
  const Vec3 owner = room.Rooster(0, 0).transform().position();
  // Moved along x alone and at its own height, so the distance to the owner is the case's number
  // without a vertical part.
  guard.transform().SetPosition(
      Vec3(owner.x + GetParam().ownerDistance, guard.transform().position().y, owner.z));
  const Vec3 before = guard.transform().position();
  room.sim.Step();
  room.sim.Step();
  EXPECT_EQ(guard.isChasingOwner, GetParam().walks);
  EXPECT_EQ(Vec3::Distance(before, guard.transform().position()) > 0.01f, GetParam().walks);
}

// The two distances lie close on either side of the point where it starts to walk.
INSTANTIATE_TEST_SUITE_P(Distances, BodyguardFollow,
                         ::testing::Values(FollowCase{"Near", 2.0f, false}, FollowCase{"Far", 2.2f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct EnemyCase {
  const char* name;
  float attackerDistance;
  bool enemy;
};

class BodyguardEnemy : public ::testing::TestWithParam<EnemyCase> {};

TEST_P(BodyguardEnemy, ItTurnsOnWhoeverHurtsItsOwnerFromNearby) {
  // The owner stands at the origin, so x is the attacker's distance from it. The limit lies
  // between 14 and 16.
  ZombieRoom room(Deathmatch(Vec3(GetParam().attackerDistance, 0.05f, 0)));
  Bodyguard& guard = CallGuard(room);
  HitOwner(room, 5);
  room.sim.RunFor(0.5);
  // Without a landed hit the far case would pass for the wrong reason, as no enemy would be chosen
  // at any distance.
  ASSERT_LT(room.Rooster(0, 0).HP(), room.Rooster(0, 0).playerInfo.max_hp) << "the hit landed";
  EXPECT_EQ(guard.myEnemy.Get() != nullptr, GetParam().enemy);
}

INSTANTIATE_TEST_SUITE_P(Ranges, BodyguardEnemy,
                         ::testing::Values(EnemyCase{"Within", 14, true}, EnemyCase{"Beyond", 16, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Bodyguard, ItFightsItsEnemyInReachUntilItDies) {
  ZombieRoom room(Deathmatch(Vec3(10, 0.05f, 0)));
  Bodyguard& guard = CallGuard(room);
  HitOwner(room, 5);
  ASSERT_TRUE(room.sim.RunUntil([&] { return guard.myEnemy.Get() != nullptr; }, 2));
  // The attacker as its own client has it: moving it here moves the real rooster, and its HP is
  // the value its owner keeps.
  CharacterMotor& enemy = room.Rooster(1, 1);
  const float full = enemy.HP();
  // The attacker comes up to the bodyguard.
  enemy.transform().SetPosition(guard.transform().position() + Vec3(1, 0, 0));
  // The run stops at the first step that shows lost health, so just one blow is counted in the
  // exact comparison below.
  ASSERT_TRUE(room.sim.RunUntil([&] { return enemy.HP() < full; }, 5)) << "its blows land";
  EXPECT_TRUE(guard.isAttacking);
  EXPECT_FLOAT_EQ(enemy.HP(), full - guard.damagePerAttack);
  EXPECT_TRUE(GuardCopy(room, 1, guard)->isAttacking);

  // Shot dead by the enemy, it goes from every client a little later.
  const int viewId = guard.netView()->viewId;
  // The damage goes in on client 1's copy, as a shot by that client would, and has to come back as
  // a death. The id was saved beforehand because the bodyguard itself is soon gone.
  GuardCopy(room, 1, guard)->ApplyDamage(1000, room.viewIds[1]);
  // The copy can still be looked up at this point because removal follows death only after
  // DESTROY_DELAY.
  ASSERT_TRUE(room.sim.RunUntil([&] { return GuardCopy(room, 1, guard)->hp <= 0; }, 2));
  EXPECT_TRUE(room.sim.RunUntil(
      [&] { return !room.sim.Client(0).FindView(viewId) && !room.sim.Client(1).FindView(viewId); },
      Bodyguard::DESTROY_DELAY + 1));
  EXPECT_EQ(room.Rooster(0, 0).MyBodyguard(), nullptr);
}

// The widget lists the bought bodyguards; a call from the list puts its icon in place of the button;
// while the bodyguard lives the list does not open again; the icon dismisses it.
TEST(BodyguardsWidget, ItCallsABoughtBodyguardOnceAndDismissesIt) {
  ZombieRoom room(Deathmatch());
  engine::World& world = room.sim.World(0);
  data::DataModel& catalog = *data::DataModel::instance(world);
  // Marked as bought before the widget is spawned, so the purchase is there when the list is
  // filled.
  catalog.GetGuardByShopId(GUARD_ID)->GetComponent<data::ShopItem>()->SetIsBought(true);
  engine::GameObject* object = engine::Templates::Spawn(world, "UI/BodyguardsWidget");
  ASSERT_NE(object, nullptr);
  auto& widget = *object->GetComponent<companions::BodyguardsWidget>();
  room.sim.Step();
  ASSERT_EQ(widget.scrollContent->childCount(), 1u) << "only the bought one";
  engine::GameObject& listButton = widget.scrollContent->GetChild(0)->gameObject();
  EXPECT_EQ(listButton.GetComponent<engine::Image>()->sprite, "icons/guards/GuardRooster");

  widget.callButton->onClick.Invoke();
  EXPECT_TRUE(widget.scroll->activeSelf());
  // A press on the list entry does three things at once: it calls the bodyguard, closes the list
  // and swaps the call button for the icon.
  listButton.GetComponent<engine::Button>()->onClick.Invoke();
  CharacterMotor& our = room.Rooster(0, 0);
  ASSERT_NE(our.MyBodyguard(), nullptr);
  EXPECT_FALSE(widget.scroll->activeSelf());
  EXPECT_TRUE(widget.currentBodyguardIcon->activeSelf());
  EXPECT_FALSE(widget.callButton->gameObject().activeSelf());
  engine::GameObject* called = our.MyBodyguard();

  // Called directly, as the call button is hidden by now. The bodyguard has to be the same object
  // afterwards, neither replaced nor doubled.
  widget.OnClickMe();
  EXPECT_FALSE(widget.scroll->activeSelf()) << "a second call is refused";
  EXPECT_EQ(our.MyBodyguard(), called);

  const int viewId = called->GetComponent<service::NetViewComponent>()->viewId;
  // The bodyguard has to reach client 1 first; otherwise its absence after the dismissal would
  // prove nothing.
  ASSERT_TRUE(room.sim.RunUntil([&] { return room.sim.Client(1).FindView(viewId) != nullptr; }));
  widget.currentBodyguardIcon->GetComponent<engine::Button>()->onClick.Invoke();
  EXPECT_TRUE(room.sim.RunUntil([&] { return !room.sim.Client(1).FindView(viewId); }));
  EXPECT_FALSE(widget.currentBodyguardIcon->activeSelf());
  EXPECT_TRUE(widget.callButton->gameObject().activeSelf());
}

// Without a bought bodyguard there is nothing to call, and no empty button on the screen.
TEST(BodyguardsWidget, HidesWhenNoBodyguardIsBought) {
  ZombieRoom room(Deathmatch());
  engine::World& world = room.sim.World(0);
  engine::GameObject* object = engine::Templates::Spawn(world, "UI/BodyguardsWidget");
  ASSERT_NE(object, nullptr);
  // The widget gets one step to find that nothing is bought. It is switched off and not destroyed,
  // so the pointer can still be read.
  room.sim.Step();
  EXPECT_FALSE(object->activeSelf());
}

}  // namespace
}  // namespace companionstest
