/*
 * Keeps one character's weapon list and switches the weapon in hand, through the view when there
 * is one and directly otherwise. SelectWeapon hides the old weapon at once and sends a list
 * position; CreateWeaponRPC makes the switch where it arrives, so a position has to mean the same
 * weapon on every client. Awake collects the list before it picks the first weapon, because
 * lookups by id search BoughtWeapons. A switch and EquipGun both set gun and CurrentWeapon
 * together. The grenade stocks are counted here too and shown only for the owner.
 */
#include "weapons/PlayerWeaponManager.h"

#include <algorithm>
#include <functional>

#include "core/GameMode.h"
#include "core/IGameWindow.h"
#include "core/NetView.h"
#include "core/RpcTarget.h"
#include "data/ShopItem.h"
#include "data/StorageController.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/animation/Animator.h"
#include "net/MultiplayerController.h"
#include "weapons/BaseWeaponScript.h"
#include "weapons/IWeaponHolder.h"
#include "weapons/WeaponSelectionWidget.h"

namespace weapons {

namespace {

constexpr const char* WEAPON_INDEX_PARAMETER = "WeaponIndex";
constexpr const char* ATTACK_PARAMETER = "IsAttack";
constexpr const char* RELOAD_STATE = "TopMovement.Reload";

bool IsBattleRoyale(core::GameMode mode) {
  return mode == core::GameMode::BattleRoyalePvP || mode == core::GameMode::BattleRoyaleTeams;
}

// The holder's animator, when it has one with a controller.
engine::Animator* CharacterAnimator(const engine::Component& manager) {
  const auto* holder = manager.GetComponent<IWeaponHolder>();
  engine::Animator* animator = holder ? holder->HolderAnimator() : nullptr;
  // An animator without a controller counts as none, since callers set parameters and play states
  // on the result.
  return animator && animator->controller() ? animator : nullptr;
}

}  // namespace

void PlayerWeaponManager::Awake() {
  view_ = GetComponent<core::NetView>();
  CollectWeapons();
  if (view_) {
    // Any client may: one that joins passes on the weapon each character holds.
    view_->On("CreateWeaponRPC", core::RpcFrom::Anybody,
              std::function<void(uint8_t)>([this](uint8_t index) { CreateWeaponRPC(index); }));
    view_->On("ReloadR", core::RpcFrom::Owner, std::function<void()>([this] { ReloadR(); }));
  }
  // Only the owner chooses the starting weapon; other clients learn of it through CreateWeaponRPC.
  if (!IsMine()) return;
  if (IsBattleRoyale(net::MultiplayerController::gameType(world()))) {
    for (BaseWeaponScript* weapon : BoughtWeapons) {
      if (weapon->gunId() == defaultBattleRoyaleGunId) weapon->isActiveBattleRoyale = true;
    }
    SelectWeapon(std::string_view(defaultBattleRoyaleGunId));
  } else {
    const std::string selected = SelectedGunId();
    // A stored gun this character does not carry leaves it with the first weapon rather than none.
    if (IndexOf(selected) >= 0) {
      SelectWeapon(std::string_view(selected));
    } else if (!BoughtWeapons.empty()) {
      SelectWeapon(0);
    }
  }
}

void PlayerWeaponManager::Start() {
  if (!IsMine()) return;
  // The switch made in Awake can come before other components have subscribed, so the event is
  // raised once more for them.
  WeaponSwitched.Invoke();
  if (data::StorageController* storage = data::StorageController::instance(world())) {
    for (BaseWeaponScript* weapon : BoughtWeapons)
      storage->SetTempWeaponAmmo(weapon->gunId(), weapon->ammo());
  }
  // Only the hand grenades are filled here; the smoke and molotov stocks keep their values.
  grenadesCount = MAX_GRENADES;
  UpdateGrenadesUI();
}

bool PlayerWeaponManager::IsMine() const {
  // A character without a view counts as local, so the manager also works without the network.
  return !view_ || view_->IsOwnedLocally();
}

void PlayerWeaponManager::CollectWeapons() {
  // Cleared first, so that a missing gunsContainer leaves both lists empty instead of holding old
  // pointers.
  buffedredGuns.clear();
  if (gunsContainer)
    buffedredGuns = gunsContainer->gameObject().GetComponentsInChildren<BaseWeaponScript>(true);
  BoughtWeapons = buffedredGuns;
}

int PlayerWeaponManager::IndexOf(std::string_view gunId) const {
  for (size_t i = 0; i < BoughtWeapons.size(); ++i) {
    // When two weapons share an id, the first in the list is found.
    if (BoughtWeapons[i]->gunId() == gunId) return static_cast<int>(i);
  }
  return -1;
}

std::string PlayerWeaponManager::CharacterId() const {
  if (const auto* item = GetComponent<data::ShopItem>()) return item->id;
  const data::StorageController* storage = data::StorageController::instance(world());
  return storage ? storage->SelectedPlayer() : std::string();
}

std::string PlayerWeaponManager::SelectedGunId() {
  const std::string firstGun = BoughtWeapons.empty() ? std::string() : BoughtWeapons.front()->gunId();
  data::StorageController* storage = data::StorageController::instance(world());
  // Without storage the first gun is returned and nothing is saved.
  if (!storage) return firstGun;
  const std::string characterId = CharacterId();
  std::string stored = storage->GetPlayerSelectedGun(characterId);
  if (stored.empty()) {
    stored = firstGun;
    storage->SetPlayerSelectedGun(characterId, stored);
  }
  return stored;
}

// ---- Switching ----

void PlayerWeaponManager::SelectWeapon(std::string_view weaponID) {
  const int index = IndexOf(weaponID);
  if (index >= 0) SelectWeapon(index);
}

void PlayerWeaponManager::SelectWeapon(int weaponID) {
  // A position the list does not have would only hide the weapon in hand.
  if (weaponID < 0 || weaponID >= static_cast<int>(BoughtWeapons.size())) return;
  // Hidden before the call goes out, so the old weapon disappears here without waiting for the
  // call to arrive. CreateWeaponRPC hides it again for the clients that did not run this line.
  if (gun) gun->Show(false);
  // The position travels as one byte, so the list has to stay within 256 weapons.
  const auto index = static_cast<uint8_t>(weaponID);
  if (view_) {
    view_->RPC("CreateWeaponRPC", core::RpcTarget::All, index);
  } else {
    CreateWeaponRPC(index);
  }
}

void PlayerWeaponManager::CreateWeaponRPC(uint8_t weaponId) {
  // The position was taken from the sender's list, so it is tested again against this one: with 5
  // weapons, 4 is the last accepted.
  if (weaponId >= BoughtWeapons.size()) {
    world().logger().Write(engine::LogLevel::Warning,
                           "weapon manager of " + gameObject().name() + ": no weapon at position " +
                               std::to_string(weaponId) + " of " + std::to_string(BoughtWeapons.size()));
    return;
  }
  // SelectNextWeapon steps from this index, so it has to follow switches made by id or by position
  // as well.
  if (IsMine()) CurrentWeaponIndex = weaponId;
  // Has to come before gun is reassigned, or the previous weapon could no longer be reached to
  // hide it. Choosing the weapon already in hand hides it and shows it again.
  if (gun) gun->Show(false);
  gun = BoughtWeapons[weaponId];
  // The weapon's enable step reads its holder.
  gun->parentNetView = view_;
  gun->Show(true);
  CurrentWeapon = gun;
  // Raised last, so listeners already see the new CurrentWeapon.
  WeaponSwitched.Invoke();
}

void PlayerWeaponManager::SelectNextWeapon(int sign) {
  if (BoughtWeapons.empty()) return;
  const int last = static_cast<int>(BoughtWeapons.size()) - 1;
  // With 4 weapons, a sign of 1 takes 3 to 4, which is past last and becomes 0; a sign of -1 takes
  // 0 to -1, which becomes 3. A larger step that overshoots also lands on the end, not on a
  // remainder.
  CurrentWeaponIndex += sign;
  if (CurrentWeaponIndex < 0) CurrentWeaponIndex = last;
  if (CurrentWeaponIndex > last) CurrentWeaponIndex = 0;
  SelectWeapon(CurrentWeaponIndex);
}

void PlayerWeaponManager::SelectWeaponById(int id) {
  CurrentWeaponIndex = id;
  SelectWeapon(id);
}

void PlayerWeaponManager::HideCurrentGun() {
  if (!CurrentWeapon) return;
  // Stopped before it is hidden, while the weapon can still be active.
  CurrentWeapon->StopShooting();
  CurrentWeapon->Show(false);
}

// Leaves shooting as it is, unlike the overload without an argument, and shows the weapon again
// when given false.
void PlayerWeaponManager::HideCurrentGun(bool hide) {
  if (CurrentWeapon) CurrentWeapon->Show(!hide);
}

// ---- Respawn and grenades ----

void PlayerWeaponManager::OnRespawn() {
  if (CurrentWeapon) CurrentWeapon->Show(true);
  grenadesCount = MAX_GRENADES;
  smokeGrenadesCount = MAX_SMOKE_GRENADES;
  molotovGrenadesCount = MAX_MOLOTOV_GRENADES;
  UpdateGrenadesUI();
}

void PlayerWeaponManager::UpdateGrenadesUI() {
  if (!IsMine()) return;
  // Without a game window the stocks still count; they are just not displayed.
  if (auto* window = world().Singleton<core::IGameWindow>()) {
    window->SetGrenades(grenadesCount, smokeGrenadesCount, molotovGrenadesCount);
  }
}

// The pointer leads to the field itself, so a caller changes the stock through it and has to call
// UpdateGrenadesUI afterwards, as FindedGrenade does.
int* PlayerWeaponManager::GrenadeStock(uint8_t grenadeType) {
  switch (static_cast<core::BulletType>(grenadeType)) {
    case core::BulletType::Grenade:
      return &grenadesCount;
    case core::BulletType::SmokeGrenade:
      return &smokeGrenadesCount;
    case core::BulletType::MolotovGrenade:
      return &molotovGrenadesCount;
    default:
      return nullptr;
  }
}

bool PlayerWeaponManager::FindedGrenade(int count, core::BulletType grenadeType) {
  int* stock = GrenadeStock(static_cast<uint8_t>(grenadeType));
  if (!stock) return true;
  // The cap is chosen by the field the pointer leads to, so the mapping from type to stock stays
  // in GrenadeStock alone.
  const int cap = stock == &grenadesCount        ? MAX_GRENADES
                  : stock == &smokeGrenadesCount ? MAX_SMOKE_GRENADES
                                                 : MAX_MOLOTOV_GRENADES;
  // One free place is enough to take the pickup, and the surplus is lost: with 2 of 3 hand
  // grenades, a pickup of 5 leaves 3.
  if (*stock >= cap) return false;
  *stock = std::min(cap, *stock + count);
  UpdateGrenadesUI();
  return true;
}

// ---- Weapon in hand ----

float PlayerWeaponManager::WeaponIndexForAnimator() const {
  return CurrentWeapon ? CurrentWeapon->animIndex : 0;
}

engine::Transform& PlayerWeaponManager::FirstBulletPivot() const {
  if (!CurrentWeapon) return transform();
  // A null first entry is treated like an empty pivot list.
  if (CurrentWeapon->bulletPivots.empty() || !CurrentWeapon->bulletPivots.front())
    return CurrentWeapon->transform();
  return *CurrentWeapon->bulletPivots.front();
}

void PlayerWeaponManager::ApplyMeleeAttack() {
  if (IsMine() && CurrentWeapon) CurrentWeapon->ApplyDamege();
}

void PlayerWeaponManager::ReloadR() {
  // A reload its owner started just before it died arrives after the death here: the gun is put away.
  if (!CurrentWeapon || !CurrentWeapon->gameObject().activeInHierarchy()) return;
  engine::Animator* animator = CharacterAnimator(*this);
  // A running attack lasts through the reload only if the weapon's continueSootAfterReload is set;
  // an attack flag that is off is not turned on here.
  if (animator && animator->GetBool(ATTACK_PARAMETER)) {
    animator->SetBool(ATTACK_PARAMETER, CurrentWeapon->continueSootAfterReload);
  }
  // The weapon reloads with or without an animator; only the animation depends on one.
  CurrentWeapon->OnReload();
  if (animator) animator->Play(RELOAD_STATE);
}

// ---- Lists ----

const std::vector<BaseWeaponScript*>& PlayerWeaponManager::AllPlayerGuns() {
  // Collects on demand, so a call made before Awake still gets the list. The caller receives a
  // reference to the member, so a later CollectWeapons changes what it sees.
  if (BoughtWeapons.empty()) CollectWeapons();
  return BoughtWeapons;
}

std::vector<BaseWeaponScript*> PlayerWeaponManager::AllPlayerBoughtGuns() {
  std::vector<BaseWeaponScript*> bought;
  if (!gunsContainer) return bought;
  // Searches the hierarchy afresh, so the result does not depend on Awake having run and the
  // stored lists stay untouched.
  for (BaseWeaponScript* weapon :
       gunsContainer->gameObject().GetComponentsInChildren<BaseWeaponScript>(true)) {
    // The record lookup copies the free flag into the shop item.
    weapon->gunInfo();
    const data::ShopItem* item = weapon->myShopItem();
    if (item && item->IsBought()) bought.push_back(weapon);
  }
  return bought;
}

void PlayerWeaponManager::EquipGun(std::string_view gunId) {
  const std::vector<BaseWeaponScript*>& weapons = AllPlayerGuns();
  for (size_t i = 0; i < weapons.size(); ++i) {
    BaseWeaponScript* weapon = weapons[i];
    // The loop goes on after a match, so that the weapons behind it are hidden too. An id found
    // nowhere hides them all and leaves gun and CurrentWeapon as they were. WeaponSwitched is not
    // raised in either case.
    if (weapon->gunId() != gunId) {
      weapon->Show(false);
      continue;
    }
    weapon->Show(true);
    CurrentWeapon = weapon;
    gun = weapon;
    if (engine::Animator* animator = CharacterAnimator(*this)) {
      animator->SetFloat(WEAPON_INDEX_PARAMETER, static_cast<float>(i));
    }
  }
}

void PlayerWeaponManager::EquipSelectedGun() {
  EquipGun(SelectedGunId());
}

void PlayerWeaponManager::AddWeapon(std::string_view gunId) {
  for (BaseWeaponScript* weapon : buffedredGuns) {
    if (weapon->gunId() == gunId) weapon->isActiveBattleRoyale = true;
  }
  // The flag above is set wherever this runs, but only the owner has a selection list to refresh.
  if (!IsMine()) return;
  if (WeaponSelectionWidget* widget = WeaponSelectionWidget::instance(world())) widget->UpdateGunsList();
}

}  // namespace weapons
