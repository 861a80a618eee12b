/*
 * Ranks the weapons of a character's set for a given enemy distance and picks the one to hold. A
 * weapon's kind decides its reach and rank; Choose skips those unavailable or not loaded, ranks
 * the rest and returns a place in the set. No state is kept here between calls.
 */
#include "controls/BotArsenal.h"

#include "data/ShopItem.h"
#include "weapons/BaseMeleeWeapon.h"
#include "weapons/BaseWeaponScript.h"
#include "weapons/Bow.h"
#include "weapons/FlameThrowerGun.h"
#include "weapons/PlayerWeaponManager.h"

namespace controls {

using weapons::BaseWeaponScript;

// The type tests come before the class test, since a bow would otherwise be taken for a plain
// melee weapon.
BotArsenal::Kind BotArsenal::KindOf(const BaseWeaponScript& weapon) {
  // The bow is a melee weapon that shoots arrows.
  if (dynamic_cast<const weapons::Bow*>(&weapon)) return Kind::Bow;
  if (dynamic_cast<const weapons::FlameThrowerGun*>(&weapon)) return Kind::FlameThrower;
  if (weapon.weaponClass == weapons::WeaponClass::Melee) return Kind::Melee;
  switch (weapon.bulletType) {
    case core::BulletType::Missile_1:
    case core::BulletType::Grenade:
    case core::BulletType::GrenadeGunBullet:
      return Kind::Launcher;
    default:
      return Kind::Gun;
  }
}

BotArsenal::Reach BotArsenal::ReachOf(const BaseWeaponScript& weapon) {
  switch (KindOf(weapon)) {
    case Kind::Melee:
      return {0, MELEE_REACH};
    case Kind::FlameThrower:
      // The unchecked cast holds because KindOf returns FlameThrower only after a dynamic_cast to
      // that type succeeded.
      return {0, static_cast<const weapons::FlameThrowerGun&>(weapon).attackDist};
    case Kind::Launcher:
      return {LAUNCHER_MIN, LAUNCHER_MAX};
    case Kind::Bow:
      return {BOW_MIN, BOW_MAX};
    case Kind::Gun:
      break;
  }
  return {0, GUN_MAX};
}

bool BotArsenal::InReach(const BaseWeaponScript& weapon, float distance) {
  const Reach reach = ReachOf(weapon);
  return distance >= reach.min && distance <= reach.max;
}

bool BotArsenal::Has(BaseWeaponScript& weapon, bool battleRoyale) {
  bool available = weapon.isActiveBattleRoyale;
  if (!battleRoyale) {
    // The record lookup copies the free flag into the shop item.
    weapon.gunInfo();
    const data::ShopItem* item = weapon.myShopItem();
    available = item && item->IsBought();
  }
  // A clip being refilled counts as loaded, so a reload does not make Choose pass the weapon over.
  const bool loaded = KindOf(weapon) == Kind::Melee || weapon.ammo() > 0 || weapon.isReloading;
  return available && loaded;
}

int BotArsenal::Preference(const BaseWeaponScript& weapon, float distance) {
  if (!InReach(weapon, distance)) return 0;
  switch (KindOf(weapon)) {
    case Kind::Melee:
      return 4;
    case Kind::FlameThrower:
      return 3;
    case Kind::Launcher:
    case Kind::Bow:
      return 2;
    case Kind::Gun:
      break;
  }
  return 1;
}

// With all of them loaded, at 20 units a katana ranks 0, a gun 1 and a launcher 2, so the launcher
// wins; at 35 all three are out of reach and the gun, raised to 1, is chosen.
int BotArsenal::Choose(const weapons::PlayerWeaponManager& manager, float distance, bool battleRoyale) {
  const BaseWeaponScript* current = manager.CurrentWeapon;
  int best = -1;
  int bestPreference = 0;
  for (size_t place = 0; place < manager.BoughtWeapons.size(); ++place) {
    BaseWeaponScript& weapon = *manager.BoughtWeapons[place];
    if (!Has(weapon, battleRoyale)) continue;
    int preference = Preference(weapon, distance);
    // Out of reach, a loaded gun still beats a special weapon that cannot be used.
    if (preference == 0 && KindOf(weapon) == Kind::Gun) preference = 1;
    // On a tie the weapon in hand replaces an earlier find, and a later equal cannot displace it,
    // so the bot does not swap between equals.
    const bool better = preference > bestPreference || (preference == bestPreference && &weapon == current);
    if (preference > 0 && better) {
      best = static_cast<int>(place);
      bestPreference = preference;
    }
  }
  if (best < 0 || manager.BoughtWeapons[static_cast<size_t>(best)] == current) return -1;
  return best;
}

}  // namespace controls
