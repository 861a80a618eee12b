#include <gtest/gtest.h>

#include <string>

#include "controls/BotRoom.h"
#include "data/MapID.h"
#include "data/ShopItem.h"
#include "weapons/BaseWeaponScript.h"
#include "weapons/PlayerWeaponManager.h"

namespace bottest {
namespace {

using core::GameMode;
using data::MapID;
using engine::Vec3;

std::string InHand(const character::CharacterMotor& character) {
  const auto* manager = character.GetComponent<weapons::PlayerWeaponManager>();
  return manager && manager->CurrentWeapon ? manager->CurrentWeapon->gunId() : "";
}

weapons::BaseWeaponScript* Weapon(character::CharacterMotor& character, const std::string& gunId) {
  for (weapons::BaseWeaponScript* weapon :
       character.GetComponent<weapons::PlayerWeaponManager>()->BoughtWeapons) {
    if (weapon->gunId() == gunId) return weapon;
  }
  return nullptr;
}

// A bot that has bought the bazooka besides its pistol: an enemy 16 units off gets the bazooka,
// taken with a number key (the other client sees it in hand) and fired until the blasts hurt the
// enemy; an enemy 3 units off, too near for the launcher's blast, gets the pistol again.
TEST(BotPlayer, TakesALauncherForAnEnemyAtMidRangeAndItsGunForOneUpClose) {
  BotRoom room(GameMode::PvP, MapID::Empty, 2);
  room.StopBot(1);
  ASSERT_TRUE(room.AllPlaying());
  room.sim.RunFor(1);
  character::CharacterMotor& our = room.Our(0);
  weapons::BaseWeaponScript* bazooka = Weapon(our, "Bazooka");
  ASSERT_NE(bazooka, nullptr);
  bazooka->myShopItem()->SetIsBought(true);
  ASSERT_EQ(InHand(our), "Pistol");
  controls::BotPlayer& bot = room.Bot(0);
  bot.grenadeChance = 0;
  // It keeps its distance while it fights with the launcher.
  bot.zigZagDistance = 0;
  bot.closeDistance = 12;

  const character::CharacterMotor& enemy = room.Our(1);
  room.Place(1, our.transform().position() + Vec3(16, 0, 0));
  ASSERT_TRUE(room.RunUntil([&] { return InHand(our) == "Bazooka"; }, 3));
  EXPECT_TRUE(room.RunUntil([&] { return InHand(*room.CopyOf(1, 0)) == "Bazooka"; }, 1))
      << "seen on the enemy's client";
  EXPECT_TRUE(room.RunUntil([&] { return enemy.HP() < static_cast<float>(enemy.playerInfo.max_hp); }, 10))
      << "its missiles hurt the enemy";

  room.Place(1, our.transform().position() + Vec3(3, 0, 0));
  EXPECT_TRUE(room.RunUntil([&] { return InHand(our) == "Pistol"; }, 3));
  EXPECT_GE(bot.stats().weaponSwitches, 2);
}

// An ammo box 6 units from a bot chasing an enemy: with the clip in hand empty it breaks off the
// chase, takes the box and has rounds again; short of ammunition but not out of it, the chase comes
// first.
TEST(BotPlayer, BreaksOffAChaseForAmmoWhenOutOfIt) {
  struct Case {
    int ammo;
    bool taken;
  };
  for (const Case& c : {Case{0, true}, Case{5, false}}) {
    SCOPED_TRACE(std::to_string(c.ammo) + " rounds");
    BotRoom room(GameMode::PvP, MapID::Empty, 2);
    room.StopBot(1);
    controls::BotPlayer& bot = room.Bot(0);
    // Holding its fire, it does not reload.
    bot.fireDistance = 0;
    bot.grenadeChance = 0;
    ASSERT_TRUE(room.AllPlaying());
    room.sim.RunFor(1);
    character::CharacterMotor& our = room.Our(0);
    weapons::BaseWeaponScript* weapon = our.GetComponent<weapons::PlayerWeaponManager>()->CurrentWeapon;
    ASSERT_NE(weapon, nullptr);
    ASSERT_GT(weapon->MAX_AMMO, 2 * c.ammo);
    const Vec3 start = our.transform().position();
    room.Place(1, start + Vec3(20, 0, 0));
    weapon->SetAmmo(c.ammo);
    const engine::Ref<engine::GameObject> box = room.AddPickup(0, "Ammo", start + Vec3(-6, 0.5f, 0));
    EXPECT_EQ(room.RunUntil([&] { return !box; }, 6), c.taken);
    EXPECT_EQ(bot.stats().pickups, c.taken ? 1 : 0);
    EXPECT_EQ(weapon->ammo(), c.taken ? c.ammo + weapon->_findedAmmoBonusCount : c.ammo);
  }
}

}  // namespace
}  // namespace bottest
