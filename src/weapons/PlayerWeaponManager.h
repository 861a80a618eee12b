#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/BulletType.h"
#include "core/Event.h"
#include "engine/Component.h"
#include "engine/math/Vec3.h"

namespace core {
class NetView;
}

namespace engine {
class Transform;
}

namespace weapons {

class BaseWeaponScript;

// The weapon set of one character, on the character object: every weapon object under
// gunsContainer, shown one at a time. The owning client decides which weapon is in hand and tells
// every client; the manager also keeps the three hand-grenade stocks and the point the local
// player's shots fly toward.
//
// Remote calls on the character's view:
//   "CreateWeaponRPC"(byte weaponId)  sent to All by whoever switches: the list position to hold
//   "ReloadR"()                       sent to All by the weapon's holder: the current weapon reloads
//                                     and the character plays "TopMovement.Reload"
class PlayerWeaponManager : public engine::Component {
 public:
  static constexpr const char* GUN_KEY_SUFFIX = "_gun";

  // The weapon in hand, or null.
  BaseWeaponScript* CurrentWeapon = nullptr;
  // The weapon last shown by a switch; the next switch hides it.
  BaseWeaponScript* gun = nullptr;
  // Position of the current weapon in BoughtWeapons, kept by the owning client.
  int CurrentWeaponIndex = 0;
  // Raised after every switch and on the owner's first frame.
  core::Event<> WeaponSwitched;
  // Every weapon under gunsContainer, inactive ones included, in hierarchy order, bought or not:
  // the list weapon positions refer to.
  std::vector<BaseWeaponScript*> BoughtWeapons;
  // World point the local player's shots aim at (the player camera writes it every frame).
  engine::Vec3 bulletTargetPoint;
  engine::Transform* gunsContainer = nullptr;
  int grenadesCount = 0;
  int smokeGrenadesCount = 0;
  int molotovGrenadesCount = 0;
  // Caps and refill values of the three stocks.
  int MAX_GRENADES = 3;
  int MAX_SMOKE_GRENADES = 2;
  int MAX_MOLOTOV_GRENADES = 2;
  // The same weapons, searched when a gun is looted.
  std::vector<BaseWeaponScript*> buffedredGuns;
  // The gun every player holds when a battle royale match starts.
  std::string defaultBattleRoyaleGunId;

  void Awake() override;
  void Start() override;

  // The gun chosen for this character in the menu (profile key: character id + "_gun"). A missing
  // or empty entry is set to the first weapon's id first.
  std::string SelectedGunId();

  // Switches to the weapon of that gun id; an unknown id does nothing.
  void SelectWeapon(std::string_view weaponID);
  // Switches every client to the weapon at that list position.
  void SelectWeapon(int weaponID);
  // The switch itself, on every client; a position outside the list is refused.
  void CreateWeaponRPC(uint8_t weaponId);
  // Steps through the list by sign, wrapping at both ends (unbought weapons are not skipped).
  void SelectNextWeapon(int sign);
  void SelectWeaponById(int id);
  // Stops shooting and hides the weapon in hand.
  void HideCurrentGun();
  void HideCurrentGun(bool hide);
  // Back from death or pause: the weapon in hand shows again and all three stocks are full.
  void OnRespawn();
  // A grenade pickup of a hand, smoke or molotov grenade: false, changing nothing, when that stock
  // is at its cap; any other type changes nothing and is taken.
  bool FindedGrenade(int count, core::BulletType grenadeType);
  // The stock of a thrown grenade type (2 hand, 4 smoke, 5 molotov); null for any other type.
  int* GrenadeStock(uint8_t grenadeType);
  // The local player's grenade counters show the three stocks.
  void UpdateGrenadesUI();
  // The current weapon's animIndex (0 without one).
  float WeaponIndexForAnimator() const;
  // Pivot 0 of the weapon in hand; the weapon's own transform without pivots; the manager's
  // transform without a weapon.
  engine::Transform& FirstBulletPivot() const;
  // The owning client's melee blow with the weapon in hand.
  void ApplyMeleeAttack();
  const std::vector<BaseWeaponScript*>& AllPlayerGuns();
  // The weapons whose shop item is bought.
  std::vector<BaseWeaponScript*> AllPlayerBoughtGuns();
  // Menu display without the network: only that weapon shows and is current, and the character
  // animator's "WeaponIndex" is its list position.
  void EquipGun(std::string_view gunId);
  void EquipSelectedGun();
  // A looted gun becomes selectable in the battle royale modes.
  void AddWeapon(std::string_view gunId);

  bool IsMine() const;

 private:
  void CollectWeapons();
  // List position of the weapon with that gun id, or -1.
  int IndexOf(std::string_view gunId) const;
  // The profile key's character id: the character's shop id, else the profile's selected character.
  std::string CharacterId() const;
  void ReloadR();

  core::NetView* view_ = nullptr;
};

}  // namespace weapons
