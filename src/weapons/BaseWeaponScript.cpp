/*
 * Runs a held weapon: its shots, rounds, reload, effects and the local player's displays. A shot
 * event enters at PushBullet, which plays the effects and calls CreateBullet for the pivots chosen
 * by shootType; CreateBullet aims, takes a projectile from the pool, spreads it and gives it its
 * damage. ShootFromRPC launches from a pose it is handed instead. Rounds fall only where the
 * holder is local, Reload announces itself through "ReloadR", and OnReloadFinished fills the
 * weapon. Awake takes parentNetView from the holder, and the checks for a local holder rest on it.
 */
#include "weapons/BaseWeaponScript.h"

#include "core/IGameWindow.h"
#include "core/IIShootableThrowable.h"
#include "core/IShootable.h"
#include "core/NetView.h"
#include "core/RpcTarget.h"
#include "data/DataModel.h"
#include "data/ShopItem.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "weapons/BaseBulletScript.h"
#include "weapons/GunLevels.h"
#include "weapons/IWeaponHolder.h"
#include "weapons/IWeaponsMatch.h"
#include "weapons/PlayerWeaponManager.h"
#include "weapons/WeaponSelectionWidget.h"
#include "weapons/WeaponsPoolManager.h"

namespace weapons {

using engine::Quat;
using engine::Transform;
using engine::Vec3;

namespace {

constexpr const char* SHOOT_STATE = "Shoot";
constexpr const char* SHOOT_PARAMETER = "Shoot";
constexpr const char* ATTACK_PARAMETER = "IsAttack";

// Closer than this the aim point gives no direction.
constexpr float MIN_AIM_DISTANCE = 1e-4f;

}  // namespace

// Setting the limit also fills the weapon to it.
void BaseWeaponScript::SetMaxAmmo(int value) {
  MAX_AMMO = value;
  _ammo = value;
}

// The record is kept once found; until then each call searches again. Callers must expect null.
BaseWeaponScript::GunInfo* BaseWeaponScript::gunInfo() {
  if (_gunInfo) return _gunInfo;
  data::ShopItem* item = myShopItem();
  data::DataModel* catalog = data::DataModel::instance(world());
  if (item && catalog) _gunInfo = catalog->GetGunConfig(item->id);
  if (!_gunInfo) {
    // The catalogue may still come (the menu scene loads it); say it once per weapon.
    if (!recordMissingLogged_ && catalog) {
      recordMissingLogged_ = true;
      world().logger().Write(engine::LogLevel::Error, "weapon " + gameObject().name() +
                                                          ": the catalogue has no gun record \"" + gunId() +
                                                          "\"; it fires with no damage");
    }
    return nullptr;
  }
  // Reached only by the call that finds the record. The item is not null here, since the record
  // was looked up by its id.
  bulletType = _gunInfo->bulletType;
  item->price = _gunInfo->price;
  item->icon = _gunInfo->gunIcon;
  item->isFreeGood = _gunInfo->isFreeItem;
  return _gunInfo;
}

float BaseWeaponScript::damage() {
  const GunInfo* info = gunInfo();
  return info ? GunLevels::Damage(*info) : 0;
}

// The shot sender's id comes first, and the weapon's own view is the fallback. The result is 0
// when there is neither.
int BaseWeaponScript::parentViewID() const {
  if (const core::IShootable* sender = ShotSender()) return sender->AttackerViewId();
  return parentNetView ? parentNetView->ViewId() : 0;
}

const std::string& BaseWeaponScript::gunId() const {
  // A static empty string, because the method returns a reference that must outlive the call.
  static const std::string NO_ID;
  const data::ShopItem* item = myShopItem();
  return item ? item->id : NO_ID;
}

data::ShopItem* BaseWeaponScript::myShopItem() const {
  return GetComponent<data::ShopItem>();
}

bool BaseWeaponScript::HolderIsLocal() const {
  return parentNetView && parentNetView->IsOwnedLocally();
}

// ---- Lifecycle ----

void BaseWeaponScript::Awake() {
  player = GetComponentInParent<IWeaponHolder>();
  // A view set beforehand stays when there is no holder or the holder has none.
  if (player && player->netView()) parentNetView = player->netView();
  _ammo = MAX_AMMO;
  if (!shootSound) shootSound = GetComponent<engine::AudioSource>();
  if (!animator) animator = GetComponent<engine::Animator>();
  for (engine::GameObject* flash : muzzleFlashes) {
    if (flash) flash->SetActive(false);
  }
  if (shellFX) shellFX->SetActive(false);
}

void BaseWeaponScript::Start() {
  if (!parentNetView) return;
  ShowCrosshairUI();
  // Outside a match only the crosshair is set.
  if (!IWeaponsMatch::Of(world())) return;
  UpdateAmmoUI();
  if (shootSound) shootSound->SetLoop(isLoopSound);
}

void BaseWeaponScript::OnEnable() {
  // A weapon put away in the middle of a reload comes back with the flag cleared but with its
  // rounds as they were.
  isReloading = false;
  if (!HolderIsLocal()) return;
  UpdateAmmoUI();
  UpdateIconUI();
  ShowCrosshairUI();
}

void BaseWeaponScript::Update() {
  // A negative time means that no effect is waiting to be hidden.
  if (effectsHideTime_ < 0 || world().time().time < effectsHideTime_) return;
  effectsHideTime_ = -1;
  PlayMuzzleFlashes(false);
  PlayShellFX(false);
}

void BaseWeaponScript::Show(bool val) {
  gameObject().SetActive(val);
}

// ---- Shooting ----

void BaseWeaponScript::StartShooting(float /*holdStrength*/) {
  if (_ammo <= 0) return;
  if (shootSound && isLoopSound) {
    shootSound->SetLoop(true);
    shootSound->Play();
    PlayMuzzleFlashes(true);
    PlayShellFX(true);
  }
  if (animator && animator->controller()) {
    animator->SetBool(SHOOT_PARAMETER, true);
    animator->Play(SHOOT_STATE);
  }
}

void BaseWeaponScript::StopShooting() {
  isShooting = false;
  if (shootSound && shootSound->loop()) {
    // A reload lets the running pass of the loop end; otherwise the sound stops now.
    if (isReloading) {
      shootSound->SetLoop(false);
    } else {
      shootSound->Stop();
    }
  }
  SetAnimatorShoot(false);
  if (isLoopSound) {
    PlayMuzzleFlashes(false);
    PlayShellFX(false);
  }
}

void BaseWeaponScript::PushBullet() {
  // At exactly zero the shot event turns into a reload; a count below zero only clicks.
  if (_ammo == 0) {
    Reload();
    return;
  }
  if (_ammo < 0) {
    if (shootSound) {
      shootSound->Stop();
      if (!shootSound->isPlaying() && dryFireClip) shootSound->PlayOneShot(dryFireClip);
    }
    return;
  }
  if (isLoopSound) {
    shootStartTime = static_cast<float>(world().time().time);
  } else {
    PlayMuzzleFlashes(true);
    // Activating an object that is already active changes nothing, so it is switched off first to
    // restart the effect on quick shots.
    PlayShellFX(false);
    PlayShellFX(true);
    if (shootSound && shootSound->clip) shootSound->PlayOneShot(shootSound->clip);
  }
  const int pivots = static_cast<int>(bulletPivots.size());
  switch (shootType) {
    case ShootType::SingleOne:
      CreateBullet(0);
      break;
    case ShootType::ByQueue:
      // CreateBullet advances the counter, so two pivots fire in the order 0, 1, 0, 1. The check
      // also keeps the remainder from dividing by zero.
      if (pivots > 0) CreateBullet(shootedBulletsCount % pivots);
      break;
    case ShootType::AllAtOne:
      for (int i = 0; i < pivots; ++i) CreateBullet(i);
      break;
  }
  // One round goes per shot event, however many pivots fired: AllAtOne with 8 pivots still costs
  // 1. Clients that do not own the holder leave their count alone here.
  if (HolderIsLocal()) {
    --_ammo;
    UpdateAmmoUI();
  }
}

// Aims from the pivot, then bends the spawned projectile by the record's spread. The counter rises
// even when the pool gives nothing, so ByQueue still moves on to the next pivot.
void BaseWeaponScript::CreateBullet(int bulletPivotIndex) {
  Transform* pivot = Pivot(bulletPivotIndex);
  if (!pivot) return;
  // The record sets the bullet type, so it is read before the pool is asked.
  const float bulletDamage = damage();
  isShooting = true;
  ++shootedBulletsCount;
  bulletPivot = pivot;
  rot = AimRotation(*pivot);
  WeaponsPoolManager* pool = WeaponsPoolManager::instance(world());
  BaseBulletScript* bullet =
      pool ? pool->Shoot(bulletType, pivot->position(), rot, parentNetView, HolderIsLocal(), parentViewID())
           : nullptr;
  currentBullet = engine::Ref<BaseBulletScript>(bullet);
  if (!bullet) return;
  const GunInfo* info = gunInfo();
  engine::Random& random = world().random();
  const float r1 = random.Value();
  const float r2 = random.Value();
  locAngles = Spread(bullet->transform().localEulerAngles(), info ? info->errorDelta : Vec3::Zero(), r1, r2);
  bullet->transform().SetLocalEulerAngles(locAngles);
  // Damage is given last because SetDamage is virtual and a projectile may look for its hit there,
  // which needs the final direction.
  bullet->SetDamage(bulletDamage);
}

// errorDelta is the full width of the spread: with errorDelta.x = 4, an r1 of 0.75 adds 1 degree,
// and values from 0 to 1 cover -2 to +2. Roll is left as it was.
Vec3 BaseWeaponScript::Spread(const Vec3& angles, const Vec3& errorDelta, float r1, float r2) {
  return Vec3(angles.x + errorDelta.x * (r1 - 0.5f), angles.y + errorDelta.y * (r2 - 0.5f), angles.z);
}

// A remote holder has no aim point here, so its shots follow the pivot's forward. With
// doNotOvveridePivotDir the pivot's whole rotation is kept, roll included, where LookRotation
// would use only a direction.
Quat BaseWeaponScript::AimRotation(const Transform& pivot) const {
  if (!HolderIsLocal()) return Quat::LookRotation(pivot.forward());
  if (doNotOvveridePivotDir) return pivot.rotation();
  const std::optional<Vec3> target = LocalAimPoint(pivot.position());
  return Quat::LookRotation(target ? *target - pivot.position() : pivot.forward());
}

// A held weapon asks the manager among its parents; one without a holder falls back on the match's
// local manager. Callers must handle an empty result, which also covers an aim point lying on
// `from`.
std::optional<Vec3> BaseWeaponScript::LocalAimPoint(const Vec3& from) const {
  if (!HolderIsLocal()) return std::nullopt;
  const PlayerWeaponManager* manager = nullptr;
  if (player) {
    manager = GetComponentInParent<PlayerWeaponManager>();
  } else if (const IWeaponsMatch* match = IWeaponsMatch::Of(world())) {
    manager = match->LocalWeaponManager();
  }
  if (!manager || (manager->bulletTargetPoint - from).Magnitude() < MIN_AIM_DISTANCE) return std::nullopt;
  return manager->bulletTargetPoint;
}

core::IShootable* BaseWeaponScript::ShotSender() const {
  // An assigned delegate wins over the holder. The cast gives null when there is no holder or it
  // cannot shoot.
  return shootRPCDelegate ? shootRPCDelegate : dynamic_cast<core::IShootable*>(player);
}

core::IIShootableThrowable* BaseWeaponScript::ThrowSender() const {
  return dynamic_cast<core::IIShootableThrowable*>(player);
}

std::optional<engine::RaycastHit> BaseWeaponScript::FirstHitPastHolder(const Vec3& from, const Vec3& to,
                                                                       engine::LayerMask mask) const {
  const Vec3 line = to - from;
  const float length = line.Magnitude();
  // A line of no length has no direction and would divide by zero below.
  if (length <= 0) return std::nullopt;
  for (const engine::RaycastHit& hit : world().Get<engine::Physics>().RaycastAll(
           from, line / length, length, mask, engine::QueryTriggers::Collide)) {
    // The holder's own colliders are passed over instead of ending the line. The first other hit
    // in RaycastAll's order is returned, so the result depends on that order.
    if (!player || hit.collider->GetComponentInParent<IWeaponHolder>() != player) return hit;
  }
  return std::nullopt;
}

// An index outside the list gives null, which lets callers ask for pivot 0 of a weapon that has
// none.
Transform* BaseWeaponScript::Pivot(int index) const {
  if (index < 0 || index >= static_cast<int>(bulletPivots.size())) return nullptr;
  return bulletPivots[static_cast<size_t>(index)];
}

// Fires from the pose it receives: no pivot, aim or spread is applied and no round is taken.
void BaseWeaponScript::ShootFromRPC(const Vec3& pos, const Vec3& rotation, float /*timeSince*/) {
  // Reading the damage loads the gun record, which sets bulletType before the pool is asked for
  // it.
  const float bulletDamage = damage();
  WeaponsPoolManager* pool = WeaponsPoolManager::instance(world());
  BaseBulletScript* bullet = pool ? pool->Shoot(bulletType, pos, Quat::Euler(rotation), parentNetView,
                                                HolderIsLocal(), parentViewID())
                                  : nullptr;
  currentBullet = engine::Ref<BaseBulletScript>(bullet);
  if (shootSound && !shootSound->isPlaying()) shootSound->Play();
  if (bullet) bullet->SetDamage(bulletDamage);
  UpdateAmmoUI();
}

void BaseWeaponScript::ThrowFromRPC(const Vec3& /*pos*/, const Vec3& /*rot*/, float /*strength*/) {}

bool BaseWeaponScript::OnFindAmmo() {
  // Found rounds are added without a cap at MAX_AMMO: 28 of 30 plus 10 gives 38.
  _ammo += _findedAmmoBonusCount;
  UpdateAmmoUI();
  return true;
}

void BaseWeaponScript::ApplyDamege() {}

// ---- Reload ----

void BaseWeaponScript::Reload() {
  if (_ammo == MAX_AMMO) return;
  isReloading = true;
  // A local holder implies a view, so parentNetView needs no check of its own.
  if (HolderIsLocal()) parentNetView->RPC("ReloadR", core::RpcTarget::All);
}

void BaseWeaponScript::OnReload() {
  // If isReloading is already set, StopShooting lets a looping sound finish its pass instead of
  // cutting it off.
  StopShooting();
}

void BaseWeaponScript::OnReloadFinished() {
  isReloading = false;
  _ammo = MAX_AMMO;
  UpdateAmmoUI();
  // Comes after the refill, because StartShooting returns at once when there are no rounds.
  if (continueSootAfterReload && HolderAttacking()) StartShooting(0);
}

void BaseWeaponScript::OnShootCycleEnded() {
  // Reloads as soon as the cycle that used the last round ends, without waiting for another shot
  // event.
  if (HolderIsLocal() && _ammo == 0) Reload();
}

void BaseWeaponScript::PlayReloadSound() {
  if (shootSound && reloadSound) shootSound->PlayOneShot(reloadSound);
}

void BaseWeaponScript::ResetAmmoCount() {
  // Full again: a reload under way has nothing left to do.
  isReloading = false;
  _ammo = MAX_AMMO;
  UpdateAmmoUI();
}

void BaseWeaponScript::OnPlyerThrowGrenade() {
  if (shootSound) shootSound->Stop();
  // The reload is dropped, not completed: the count stays as it was.
  isReloading = false;
}

// ---- Displays and effects ----

void BaseWeaponScript::UpdateAmmoUI() {
  // The displays belong to the local player, so the view must be owned here and the holder must
  // also be that player's own.
  if (!HolderIsLocal() || !player || !player->IsMine()) return;
  if (WeaponSelectionWidget* widget = WeaponSelectionWidget::instance(world())) widget->SetAmmoCount(_ammo);
  if (auto* window = world().Singleton<core::IGameWindow>()) window->SetAmmo(_ammo);
}

void BaseWeaponScript::ShowCrosshairUI() {
  if (!HolderIsLocal()) return;
  if (auto* window = world().Singleton<core::IGameWindow>()) window->ShowCrosshair(showCrosshair);
}

void BaseWeaponScript::UpdateIconUI() {
  if (!player || !player->IsMine()) return;
  WeaponSelectionWidget* widget = WeaponSelectionWidget::instance(world());
  const data::ShopItem* item = myShopItem();
  if (widget && item) widget->SetWeaponIcon(item->icon);
}

void BaseWeaponScript::PlayMuzzleFlashes(bool play) {
  for (engine::GameObject* flash : muzzleFlashes) {
    if (flash) ShowEffect(*flash, play);
  }
}

void BaseWeaponScript::PlayShellFX(bool play) {
  if (shellFX) ShowEffect(*shellFX, play);
}

void BaseWeaponScript::ShowEffect(engine::GameObject& effect, bool play) {
  // Flashes and shells share this one time, so the latest effect shown sets when Update hides them
  // all.
  effect.SetActive(play);
  // Continuous fire keeps its effects on until it stops; a single shot shows them briefly.
  if (play && !isLoopSound) effectsHideTime_ = world().time().time + FLASH_SECONDS;
}

void BaseWeaponScript::SetAnimatorShoot(bool shoot) {
  if (animator && animator->controller()) animator->SetBool(SHOOT_PARAMETER, shoot);
}

// Without a holder or an animator controller the answer is false, so a finished reload does not
// resume fire.
bool BaseWeaponScript::HolderAttacking() const {
  const engine::Animator* characterAnimator = player ? player->HolderAnimator() : nullptr;
  return characterAnimator && characterAnimator->controller() && characterAnimator->GetBool(ATTACK_PARAMETER);
}

}  // namespace weapons
