/*
 * Checks how a character's weapon set is chosen, switched, saved, refilled and fired, first in one
 * world and then in a room of three simulated clients. The single-world tests act through the
 * manager and compare the weapon in hand, the active objects and the stored values. The room tests
 * act on one client's copy of a character, run the simulation so that the calls reach the others,
 * and then compare the copies client by client. PISTOL, AK and SHOTGUN are used as positions in
 * BoughtWeapons, so these expectations depend on the order of that list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/BulletType.h"
#include "core/GameMode.h"
#include "core/RpcTarget.h"
#include "data/DataModel.h"
#include "data/ShopItem.h"
#include "data/StoreKeys.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/store/KeyValueStore.h"
#include "engine/templates/Templates.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "match/GameController.h"
#include "net/MultiplayerController.h"
#include "service/client/NetViewComponent.h"
#include "support/Simulation.h"
#include "weapons/ArmedWorld.h"
#include "weapons/BaseBulletScript.h"
#include "weapons/WeaponSelectionWidget.h"

namespace weaponmodeltest {
namespace {

using core::BulletType;

TEST(PlayerWeaponManager, SelectNextWeaponWrapsAtBothEndsOfTheList) {
  struct Case {
    int from, sign, expected;
  };
  ArmedWorld world;
  PlayerWeaponManager& manager = world.SpawnArmed();
  ASSERT_EQ(manager.BoughtWeapons.size(), static_cast<size_t>(WEAPON_COUNT));
  // The first two cases wrap, from 0 back to WEAPON_COUNT - 1 and from there on to 0; the other
  // two are plain steps between 2 and 3.
  for (const Case& c :
       {Case{0, -1, WEAPON_COUNT - 1}, Case{WEAPON_COUNT - 1, 1, 0}, Case{2, 1, 3}, Case{3, -1, 2}}) {
    manager.SelectWeaponById(c.from);
    manager.SelectNextWeapon(c.sign);
    EXPECT_EQ(manager.CurrentWeaponIndex, c.expected) << c.from << " by " << c.sign;
    EXPECT_EQ(manager.CurrentWeapon, manager.BoughtWeapons[static_cast<size_t>(c.expected)]);
    // Exactly the weapon in hand may be active, so a switch has to hide the old one as well as
    // show the new one.
    for (BaseWeaponScript* weapon : manager.BoughtWeapons) {
      EXPECT_EQ(weapon->gameObject().activeSelf(), weapon == manager.CurrentWeapon) << weapon->gunId();
    }
  }
}

TEST(PlayerWeaponManager, TheCharacterStartsWithItsMenuChoiceAndAFreshProfileGetsTheFirstWeapon) {
  struct Case {
    const char* stored;
    const char* held;
    const char* storedAfter;
  };
  // A stored name that matches no weapon of the set puts the Pistol in hand but is not
  // overwritten: Railgun stays in the store.
  for (const Case& c : {Case{"", "Pistol", "Pistol"}, Case{"Shotgun", "Shotgun", "Shotgun"},
                        Case{"Katana", "Katana", "Katana"}, Case{"Railgun", "Pistol", "Railgun"}}) {
    // Each case needs its own world, with the choice written before the character spawns, because
    // the test is about what it holds from the start.
    ArmedWorld world;
    world.profile().SetSelectedPlayer("Rooster");
    world.profile().SetPlayerSelectedGun("Rooster", c.stored);
    PlayerWeaponManager& manager = world.SpawnArmed();
    ASSERT_NE(manager.CurrentWeapon, nullptr) << c.stored;
    EXPECT_EQ(manager.CurrentWeapon->gunId(), c.held) << c.stored;
    EXPECT_EQ(world.world().Get<engine::KeyValueStore>().GetString("Rooster_gun"), c.storedAfter);
  }
}

TEST(PlayerWeaponManager, ClipsAreSavedOnTheFirstFrameKeptAcrossSwitchesAndRefilledByAReset) {
  ArmedWorld world;
  PlayerWeaponManager& manager = world.SpawnArmed();
  engine::KeyValueStore& store = world.world().Get<engine::KeyValueStore>();
  for (BaseWeaponScript* weapon : manager.BoughtWeapons) {
    // The default of -1 tells a clip that was never saved from one saved with any real count.
    EXPECT_EQ(store.GetInt(weapon->gunId(), -1), weapon->MAX_AMMO) << weapon->gunId();
  }
  BaseWeaponScript& pistol = *manager.BoughtWeapons[PISTOL];
  // Three rounds leave the pistol 12 - 3 = 9 and one leaves the AK 30 - 1 = 29. Both counts must
  // survive the switches, so selecting a weapon may not refill it.
  for (int shot = 0; shot < 3; ++shot) pistol.PushBullet();
  manager.SelectWeapon(AK);
  manager.CurrentWeapon->PushBullet();
  manager.SelectWeapon(PISTOL);
  EXPECT_EQ(pistol.ammo(), 9);
  EXPECT_EQ(manager.BoughtWeapons[AK]->ammo(), 29);
  pistol.ResetAmmoCount();
  EXPECT_EQ(pistol.ammo(), 12);
}

TEST(PlayerWeaponManager, GrenadeStocksFillOnFirstFrameAndRespawnAndPickupsStopAtTheCaps) {
  struct Case {
    BulletType type;
    int before;
    // What FindedGrenade returns: false when the stock is already at its cap, so that the pickup
    // is not used up.
    bool taken;
    int after;
  };
  ArmedWorld world;
  PlayerWeaponManager& manager = world.SpawnArmed();
  // Only this stock is full after the first frame; smoke and molotov grenades stay at zero until a
  // pickup or a respawn.
  EXPECT_EQ(manager.grenadesCount, manager.MAX_GRENADES);
  EXPECT_EQ(manager.smokeGrenadesCount, 0);
  EXPECT_EQ(manager.molotovGrenadesCount, 0);
  const Case cases[] = {
      {BulletType::MolotovGrenade, manager.MAX_MOLOTOV_GRENADES, false, manager.MAX_MOLOTOV_GRENADES},
      {BulletType::MolotovGrenade, manager.MAX_MOLOTOV_GRENADES - 1, true, manager.MAX_MOLOTOV_GRENADES},
      {BulletType::Grenade, manager.MAX_GRENADES, false, manager.MAX_GRENADES},
      {BulletType::SmokeGrenade, 0, true, 1},
  };
  for (const Case& c : cases) {
    // GrenadeStock returns a pointer to the manager's own counter, so the writes below set the
    // stock that FindedGrenade then raises. Kinds without a stock give null.
    int* stock = manager.GrenadeStock(static_cast<uint8_t>(c.type));
    ASSERT_NE(stock, nullptr);
    *stock = c.before;
    EXPECT_EQ(manager.FindedGrenade(1, c.type), c.taken) << static_cast<int>(c.type) << " from " << c.before;
    EXPECT_EQ(*stock, c.after);
  }
  EXPECT_EQ(manager.GrenadeStock(static_cast<uint8_t>(BulletType::GunBullet)), nullptr);
  const int stocks[] = {manager.grenadesCount, manager.smokeGrenadesCount, manager.molotovGrenadesCount};
  // A kind without a stock counts as taken, yet it must leave the three counters as they were.
  EXPECT_TRUE(manager.FindedGrenade(1, BulletType::GunBullet));
  EXPECT_EQ(manager.grenadesCount, stocks[0]);
  EXPECT_EQ(manager.smokeGrenadesCount, stocks[1]);
  EXPECT_EQ(manager.molotovGrenadesCount, stocks[2]);

  // The stock is emptied and the gun hidden so that OnRespawn has something to restore in both.
  manager.smokeGrenadesCount = 0;
  manager.HideCurrentGun();
  EXPECT_FALSE(manager.CurrentWeapon->gameObject().activeSelf());
  manager.OnRespawn();
  EXPECT_TRUE(manager.CurrentWeapon->gameObject().activeSelf());
  EXPECT_EQ(manager.grenadesCount, manager.MAX_GRENADES);
  EXPECT_EQ(manager.smokeGrenadesCount, manager.MAX_SMOKE_GRENADES);
  EXPECT_EQ(manager.molotovGrenadesCount, manager.MAX_MOLOTOV_GRENADES);
}

// The picker lists every weapon of our player; only those the mode allows can be pressed.
TEST(WeaponSelectionWidget, ListsBoughtWeaponsOrInBattleRoyaleTheStartingAndLootedOnes) {
  struct Case {
    core::GameMode mode;
    std::vector<const char*> bought;
    std::vector<const char*> looted;
    // Positions in BoughtWeapons whose buttons should show, in ascending order.
    std::vector<int> available;
  };
  // Bought weapons count in PvP and TeamFight but not in battle royale, where the bought Shotgun
  // stays hidden. The AK looted twice still takes up one button.
  const Case cases[] = {
      {core::GameMode::PvP, {}, {}, {PISTOL}},
      {core::GameMode::TeamFight, {"AK"}, {}, {PISTOL, AK}},
      {core::GameMode::BattleRoyalePvP, {"Shotgun"}, {}, {PISTOL}},
      {core::GameMode::BattleRoyaleTeams, {}, {"AK", "AK"}, {PISTOL, AK}},
  };
  for (const Case& c : cases) {
    ArmedWorld world;
    engine::World& w = world.world();
    // The mode is held per world and returned by reference; it is set before the controller, the
    // character and the widget are created.
    net::MultiplayerController::gameType(w) = c.mode;
    for (const char* id : c.bought) w.Get<engine::KeyValueStore>().SetInt(data::StoreKeys::Bought(id), 1);
    match::GameController* controller = nullptr;
    {
      // The batch closes at the end of this block, after the view has its id and the controller is
      // attached.
      engine::World::SpawnBatch batch(w);
      engine::GameObject& object = w.CreateObject("GameController");
      object.AddComponent<service::NetViewComponent>().viewId = 1;
      controller = &object.AddComponent<match::GameController>();
    }
    CharacterMotor& rooster = world.SpawnRooster();
    PlayerWeaponManager& manager = Arm(rooster);
    // Set before the widget spawns, because the widget finds the weapons to list through the
    // controller's own player.
    controller->OurPlayer = engine::Ref<CharacterMotor>(&rooster);
    auto& widget = *engine::Templates::Spawn(w, "Weapons/WeaponSelectionWidget")
                        ->GetComponent<weapons::WeaponSelectionWidget>();
    world.Frames(3);
    // Loot arrives after the widget has already run for three frames, so the list has to follow
    // later changes, and one more frame must be enough for it.
    for (const char* id : c.looted) manager.AddWeapon(id);
    world.Frames(1);

    // There is a button for each weapon of the set, at the same position as in BoughtWeapons; a
    // weapon that can't be chosen has its button inactive instead of removed.
    ASSERT_EQ(widget.btns.size(), static_cast<size_t>(WEAPON_COUNT));
    std::vector<int> available;
    for (size_t i = 0; i < widget.btns.size(); ++i) {
      if (widget.btns[i]->activeSelf()) available.push_back(static_cast<int>(i));
    }
    EXPECT_EQ(available, c.available) << static_cast<int>(c.mode);

    // Pressing the last available weapon takes it in hand and closes the list.
    widget.OnClickMe();
    EXPECT_TRUE(widget.scroll->activeSelf());
    ASSERT_TRUE(w.Get<engine::Ui>().Click(*widget.btns[static_cast<size_t>(c.available.back())].Get()));
    EXPECT_EQ(manager.CurrentWeapon, manager.BoughtWeapons[static_cast<size_t>(c.available.back())]);
    EXPECT_EQ(manager.CurrentWeaponIndex, c.available.back());
    EXPECT_FALSE(widget.scroll->activeSelf());
    EXPECT_EQ(widget.ammoCountLabel->text, std::to_string(manager.CurrentWeapon->ammo()));
  }
}

// Three clients in one room, each with the ground, profile, catalogue and projectile pool.
class WeaponRoom : public ::testing::Test, protected RangeRoom {
 protected:
  WeaponRoom() : RangeRoom(11) {}

  // Client 0 spawns a rooster (armed, as its template is); once every client has its copy, an
  // unarmed one is disarmed on every client.
  int SpawnRooster(bool armed, const Vec3& feet = Vec3(0, 0.05f, 0)) {
    const int viewId = support::SpawnRoosterEverywhere(sim, feet, core::TeamID::None);
    // The template's rooster is armed; an unarmed one loses its weapon set.
    if (!armed) {
      for (size_t i = 0; i < sim.Size(); ++i) {
        CharacterMotor& copy = *Copy(i, viewId);
        PlayerWeaponManager& manager = Arm(copy);
        // These references are dropped before the Guns object is destroyed, so the manager isn't
        // left pointing at weapons that went with it.
        manager.CurrentWeapon = nullptr;
        manager.gun = nullptr;
        manager.BoughtWeapons.clear();
        manager.buffedredGuns.clear();
        sim.World(i).Destroy(copy.transform().Find("Model/Spine/Guns")->gameObject());
      }
    }
    sim.RunFor(0.5);
    return viewId;
  }

  // May be null while a client has no copy yet; Manager below dereferences the result, so call it
  // only once SpawnRooster has returned.
  CharacterMotor* Copy(size_t i, int viewId) { return support::RoosterCopy(sim, i, viewId); }
  PlayerWeaponManager& Manager(size_t i, int viewId) {
    return *Copy(i, viewId)->GetComponent<PlayerWeaponManager>();
  }

  int LiveProjectiles(size_t i) {
    int count = 0;
    for (weapons::BaseBulletScript* bullet : sim.World(i).FindObjectsOfType<weapons::BaseBulletScript>()) {
      // Pooled projectiles that wait for use are inactive objects and must not be counted.
      if (bullet->gameObject().activeInHierarchy()) ++count;
    }
    return count;
  }
};

TEST_F(WeaponRoom, EveryClientHoldsTheWeaponTheOwnerOrAnyClientSwitchesToAndABadPositionChangesNothing) {
  const int id = SpawnRooster(true);
  auto holds = [&](int index) {
    for (size_t i = 0; i < sim.Size(); ++i) {
      const PlayerWeaponManager& manager = Manager(i, id);
      // Each client has its own weapon objects, so the expected one comes from that client's list
      // and only the position is shared.
      const BaseWeaponScript* expected = manager.BoughtWeapons[static_cast<size_t>(index)];
      EXPECT_EQ(manager.CurrentWeapon, expected) << "client " << i;
      for (const BaseWeaponScript* weapon : manager.BoughtWeapons) {
        EXPECT_EQ(weapon->gameObject().activeSelf(), weapon == expected)
            << "client " << i << " " << weapon->gunId();
      }
    }
  };
  holds(PISTOL);

  Manager(0, id).SelectNextWeapon(1);
  sim.RunFor(0.3);
  holds(AK);
  EXPECT_EQ(Manager(0, id).CurrentWeaponIndex, AK);

  // A joining client tells everyone what it was told; the owner keeps the position.
  Manager(2, id).SelectWeapon(SHOTGUN);
  sim.RunFor(0.3);
  holds(SHOTGUN);
  EXPECT_EQ(Manager(0, id).CurrentWeaponIndex, SHOTGUN);

  // Position 200 is past the end of the list. The call still reaches every client, and each must
  // keep the Shotgun.
  Copy(0, id)->netView()->RPC("CreateWeaponRPC", core::RpcTarget::All, static_cast<uint8_t>(200));
  sim.RunFor(0.3);
  holds(SHOTGUN);
  EXPECT_EQ(Manager(0, id).CurrentWeaponIndex, SHOTGUN);
}

// With no spread the holder's shot flies at its aim point; every other client fires its own copy
// along the pivot, and only the holder's copy is original and costs a round.
TEST_F(WeaponRoom, TheShotEventFiresOnEveryClientOriginalAndAimedOnlyOnTheHolders) {
  const int id = SpawnRooster(true);
  for (size_t i = 0; i < sim.Size(); ++i) {
    // Each client's world has its own gun config, so the spread is cleared in all of them;
    // otherwise the directions below could not be compared.
    data::DataModel::instance(sim.World(i))->GetGunConfig("Pistol")->errorDelta = Vec3::Zero();
  }
  // Only the holder's manager gets the aim point, so the other clients can't aim their copies at
  // it.
  Manager(0, id).bulletTargetPoint = Vec3(4, 6, 30);
  HoldFire(Manager(0, id));
  ASSERT_TRUE(sim.RunUntil([&] {
    for (size_t i = 0; i < sim.Size(); ++i) {
      // Waits until each client has fired at least once; the holder may have fired more often by
      // then.
      if (Manager(i, id).CurrentWeapon->shootedBulletsCount == 0) return false;
    }
    return true;
  }));
  for (size_t i = 0; i < sim.Size(); ++i) {
    const BaseWeaponScript& pistol = *Manager(i, id).CurrentWeapon;
    const weapons::BaseBulletScript* bullet = pistol.currentBullet.Get();
    ASSERT_NE(bullet, nullptr) << "client " << i;
    const Vec3 pivot = pistol.bulletPivots[0]->position();
    // Only the direction matters to the angle, so the offset from the pivot to the aim point needs
    // no normalizing.
    const Vec3 expected =
        i == 0 ? Manager(0, id).bulletTargetPoint - pivot : pistol.bulletPivots[0]->forward();
    EXPECT_LT(Vec3::Angle(bullet->transform().forward(), expected), 0.05f) << "client " << i;
    EXPECT_EQ(bullet->isOriginal, i == 0);
    EXPECT_EQ(bullet->parentViewID, id);
    // The holder's clip is 12 less its own shots, for example 11 after one; the copies on other
    // clients leave their clips at 12.
    EXPECT_EQ(pistol.ammo(), i == 0 ? 12 - pistol.shootedBulletsCount : 12) << "client " << i;
  }
}

TEST_F(WeaponRoom, ACharacterWithoutWeaponsIgnoresEveryShootingCall) {
  const int id = SpawnRooster(false);
  CharacterMotor& owner = *Copy(0, id);
  // Goes through the ways to shoot, throw, reload and switch while the weapon list is empty. Even
  // position 0 is out of range then, and no call may fail or leave a projectile.
  owner.StartShoot(0);
  owner.PushBulletForRPC(Vec3(0, 1, 0), Vec3(0, 0, 0), 0);
  owner.ThrowBulletForRPC(Vec3(0, 1, 0), Vec3(0, 0, 0), 5);
  owner.netView()->RPC("ReloadR", core::RpcTarget::All);
  owner.netView()->RPC("CreateWeaponRPC", core::RpcTarget::All, static_cast<uint8_t>(0));
  sim.RunFor(0.5);
  owner.StopShooting();
  sim.RunFor(0.3);
  for (size_t i = 0; i < sim.Size(); ++i) {
    EXPECT_EQ(LiveProjectiles(i), 0) << "client " << i;
    EXPECT_TRUE(Copy(i, id)->IsAlive()) << "client " << i;
    EXPECT_FALSE(Copy(i, id)->isNowShooting) << "client " << i;
  }
}

}  // namespace
}  // namespace weaponmodeltest
