#pragma once

#include <vector>

namespace weapons {
class BaseWeaponScript;
class PlayerWeaponManager;
}  // namespace weapons

namespace controls {

// How the bot player sees the weapons of its character's set: each one's kind, the distances it
// fights at with it, and the one to hold against an enemy at a given distance.
//
// The kinds and their distances (units, from the bot to the enemy):
//   melee (katana, chainsaw, gloves)      0 .. 2.5
//   flame thrower                         0 .. its attackDist
//   launcher (missiles, grenade shells)   7 .. 30   (nearer, its own blast would hurt it)
//   bow                                   4 .. 40
//   gun                                   0 .. 30
// A weapon it has is one of the set that is available in the mode (the battle royales: the starting
// gun and those looted; otherwise the bought ones) and loaded (melee always; any other with
// ammunition in its clip, or reloading). Against an enemy it takes, among the weapons it has whose distances
// hold the enemy's, a special one (melee first, then the flame thrower, then a launcher or the bow) before a
// gun; with none of them in range, a loaded gun; and it keeps the weapon in hand when that is as good.
class BotArsenal {
 public:
  enum class Kind { Gun, Melee, FlameThrower, Launcher, Bow };
  struct Reach {
    float min = 0;
    float max = 0;
  };

  static constexpr float MELEE_REACH = 2.5f;
  static constexpr float LAUNCHER_MIN = 7;
  static constexpr float LAUNCHER_MAX = 30;
  static constexpr float BOW_MIN = 4;
  static constexpr float BOW_MAX = 40;
  static constexpr float GUN_MAX = 30;

  static Kind KindOf(const weapons::BaseWeaponScript& weapon);
  static Reach ReachOf(const weapons::BaseWeaponScript& weapon);
  static bool InReach(const weapons::BaseWeaponScript& weapon, float distance);
  // Available in the mode and loaded (see above).
  static bool Has(weapons::BaseWeaponScript& weapon, bool battleRoyale);
  // The place in the set (manager.BoughtWeapons) of the weapon to hold against an enemy that far;
  // -1 to keep the one in hand.
  static int Choose(const weapons::PlayerWeaponManager& manager, float distance, bool battleRoyale);

 private:
  // Higher comes first; 0 for a weapon out of reach.
  static int Preference(const weapons::BaseWeaponScript& weapon, float distance);
};

}  // namespace controls
