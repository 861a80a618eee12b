#pragma once

#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/BulletType.h"
#include "core/ShootBtnMode.h"
#include "data/GunInfo.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/RaycastHit.h"
#include "weapons/ShootType.h"
#include "weapons/WeaponClass.h"
#include "weapons/WeaponMenuCategory.h"

namespace core {
class IIShootableThrowable;
class IShootable;
class NetView;
}  // namespace core

namespace data {
class ShopItem;
}

namespace engine {
class Animator;
class AudioClip;
class AudioSource;
class GameObject;
class Random;
class Transform;
}  // namespace engine

namespace weapons {

class IWeaponHolder;

class BaseBulletScript;

// One weapon a rooster holds (or a gun mounted on a vehicle), on a weapon object under the holder's
// weapon container beside the object's ShopItem (whose id is the gun id). A plain gun fires on the
// local-simulation path: the holder's attack animation raises "ShootEvent" on every client, each
// client spawns its own projectiles from the pool, and only the holder's copies are original (they
// apply the damage). Only the holder's client counts rounds off the clip and sends remote calls.
//
// The cadence of fire is the attack animation's: the holder starts shooting (at most once per
// shootDuration), then each shot event fires once.
//
// Remote call sent on the holder's view: "ReloadR"() to All (handled by the holder's weapon manager).
// Animation events it takes from its holder: PushBullet ("ShootEvent"), OnShootCycleEnded
// ("ShootCycleEnded"), PlayReloadSound ("PlayReloadSound"), OnReloadFinished ("OnReloadFinished").
class BaseWeaponScript : public engine::Component {
 public:
  using GunInfo = data::GunInfo;
  using GunParams = data::GunParams;

  // A one-shot muzzle flash or shell stays visible this long.
  static constexpr float FLASH_SECONDS = 0.06f;

  WeaponClass weaponClass = WeaponClass::Gun;
  WeaponMenuCategory weaponMenuCategory = WeaponMenuCategory::Cat1;
  // Replaced by the record's value on the first record read.
  core::BulletType bulletType = core::BulletType::GunBullet;
  core::ShootBtnMode shootBtnMode = core::ShootBtnMode::ShootOnDown;
  // Muzzle points; pivot 0 is the primary one.
  std::vector<engine::Transform*> bulletPivots;
  ShootType shootType = ShootType::SingleOne;
  bool showCrosshair = true;
  bool hasSniperMode = false;
  // The character animator's "WeaponIndex" while this weapon is in hand.
  float animIndex = 0;
  // In the battle royale modes the player may pick this weapon.
  bool isActiveBattleRoyale = false;
  // The holder's network identity.
  core::NetView* parentNetView = nullptr;
  // The holder does not start shooting again sooner than this after its last start.
  float shootDuration = 0.1f;
  float autoshootAimDelay = 0.08f;
  float pivotShoulderLengthFPS = 0.65f;
  float pivotHeight = 1.5f;
  float spineRotationOffset = -0.12f;
  // Clip size.
  int MAX_AMMO = 50;
  // Rounds one ammo pickup adds.
  int _findedAmmoBonusCount = 6;
  // The shot sound; also plays the reload and dry-fire clips. The object's own source when not set.
  engine::AudioSource* shootSound = nullptr;
  std::shared_ptr<const engine::AudioClip> dryFireClip;
  std::shared_ptr<const engine::AudioClip> reloadSound;
  // A projectile was created since the last stop.
  bool isShooting = false;
  // Continuous fire: the shot sound loops while shooting and flashes and shells run throughout.
  bool isLoopSound = false;
  // The holder's attack animation loops.
  bool isLoopShooting = false;
  // The attack animation is one cycle that returns to idle at its end.
  bool hasShootCycle = false;
  float shootStartTime = 0;
  // Weapon animation (state "Shoot", bool "Shoot"); the object's own animator when not set.
  engine::Animator* animator = nullptr;
  // Mounted guns: the vehicle that sends their synchronised shots.
  core::IShootable* shootRPCDelegate = nullptr;
  engine::Ref<BaseBulletScript> currentBullet;
  // Flash and shell effect objects: shown while they play.
  std::vector<engine::GameObject*> muzzleFlashes;
  engine::GameObject* shellFX = nullptr;
  // The holder's client shoots along the pivot's own rotation instead of toward the aim point.
  bool doNotOvveridePivotDir = false;
  // First-person camera mount.
  engine::Transform* fpsCameraPivot = nullptr;
  // Fire resumes by itself after a reload while the attack button is held.
  bool continueSootAfterReload = true;
  // The holder (the character carrying the weapon), the nearest one among the object's ancestors.
  IWeaponHolder* player = nullptr;
  // Projectiles created so far (the ByQueue pivot turn).
  int shootedBulletsCount = 0;
  bool isReloading = false;
  // The last shot: its rotation before spread, its pivot, and the projectile's local angles after.
  engine::Quat rot = engine::Quat::Identity();
  engine::Transform* bulletPivot = nullptr;
  engine::Vec3 locAngles;

  // Rounds left in the clip. Below 0 the weapon only clicks.
  int ammo() const { return _ammo; }
  void SetAmmo(int value) { _ammo = value; }
  // Sets the clip size and fills the clip (content sets both before the weapon wakes).
  void SetMaxAmmo(int value);

  // The catalogue record of gunId, looked up on the first read and kept; null (logged once) when
  // the catalogue has none. The first read also copies the record's bullet type into the weapon and
  // its price, icon and free flag into the shop item.
  GunInfo* gunInfo();
  // The record's damage; 0 without a record.
  float damage();
  int parentViewID() const;
  // The id of the weapon object's shop item; empty without one.
  const std::string& gunId() const;
  // The shop item of the weapon object; null without one.
  data::ShopItem* myShopItem() const;
  // The holder's client: the holder's view is this client's own.
  bool HolderIsLocal() const;

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void Update() override;

  // Shows or hides the weapon object.
  virtual void Show(bool val);
  // holdStrength: how long the fire button was held (launchers); the plain gun ignores it.
  virtual void StartShooting(float holdStrength);
  virtual void StopShooting();
  // One shot: empty clip reloads, a negative count clicks; otherwise projectiles by shootType and,
  // on the holder's client, one round off the clip.
  virtual void PushBullet();
  // One projectile at pivot bulletPivotIndex, aimed and spread.
  virtual void CreateBullet(int bulletPivotIndex);
  // A synchronised shot: one projectile exactly at pos with the Euler angles rot. No spread, no
  // round counted (the sender counted it).
  virtual void ShootFromRPC(const engine::Vec3& pos, const engine::Vec3& rot, float timeSince);
  // A synchronised throw; plain guns throw nothing.
  virtual void ThrowFromRPC(const engine::Vec3& pos, const engine::Vec3& rot, float strength);
  // An ammo pickup: adds _findedAmmoBonusCount, even past MAX_AMMO. Always taken.
  virtual bool OnFindAmmo();
  // One melee blow (the holder's client); guns deal none.
  virtual void ApplyDamege();
  // How far ahead of the holder a shot or blow of this weapon hurts: without a bound of the weapon's
  // own (a gun's projectile bounds its flight) unless a subclass says otherwise.
  virtual float Reach() const { return std::numeric_limits<float>::infinity(); }
  // Whether a shot takes rounds off the clip (blades and the flame thrower take none).
  virtual bool UsesRounds() const { return true; }

  // Starts a reload unless the clip is full; the holder's client tells the room ("ReloadR").
  void Reload();
  // "ReloadR" reached this weapon: stops shooting.
  void OnReload();
  // The reload animation ended: the clip is full again, and fire resumes while the attack button is
  // held and continueSootAfterReload is set.
  void OnReloadFinished();
  // The attack cycle ended: the holder's client reloads an empty clip.
  void OnShootCycleEnded();
  void PlayReloadSound();
  void StopReloading() { isReloading = false; }
  // The holder's client at death and respawn: a full clip, shown.
  void ResetAmmoCount();
  // The holder throws a hand grenade: the shot sound stops and a reload in progress is dropped.
  void OnPlyerThrowGrenade();
  // The local player's ammo label shows the clip.
  void UpdateAmmoUI();
  // The game window's crosshair as this weapon wants it, for the local player's weapon.
  void ShowCrosshairUI();
  // The local player's weapon icon shows this weapon's shop icon.
  void UpdateIconUI();
  void PlayMuzzleFlashes(bool play);
  void PlayShellFX(bool play);

  // Local Euler angles after spread: x + errorDelta.x * (r1 - 0.5), y + errorDelta.y * (r2 - 0.5),
  // z kept.
  static engine::Vec3 Spread(const engine::Vec3& angles, const engine::Vec3& errorDelta, float r1, float r2);

 protected:
  // The rotation a projectile from the pivot leaves with, before spread.
  engine::Quat AimRotation(const engine::Transform& pivot) const;
  // The point the local player aims at: its holder's weapon manager's, else (a vehicle gun) our
  // player's; none on other clients, without a manager, or closer than a hair to `from`.
  std::optional<engine::Vec3> LocalAimPoint(const engine::Vec3& from) const;
  engine::Transform* Pivot(int index) const;
  // The record used from now on instead of the catalogue's.
  void UseGunInfo(GunInfo& info) { _gunInfo = &info; }
  // Who sends the synchronised shots and throws: shootRPCDelegate, else the holder itself.
  core::IShootable* ShotSender() const;
  core::IIShootableThrowable* ThrowSender() const;
  // The first collider on the segment that is not the holder's own (its hit boxes and capsule).
  std::optional<engine::RaycastHit> FirstHitPastHolder(const engine::Vec3& from, const engine::Vec3& to,
                                                       engine::LayerMask mask) const;

 private:
  void ShowEffect(engine::GameObject& effect, bool play);
  void SetAnimatorShoot(bool shoot);
  // The holder character's animator bool "IsAttack" (false without one).
  bool HolderAttacking() const;

  int _ammo = 50;
  GunInfo* _gunInfo = nullptr;
  bool recordMissingLogged_ = false;
  // Game time at which one-shot effects hide; negative while none is shown for a shot.
  double effectsHideTime_ = -1;
};

}  // namespace weapons
