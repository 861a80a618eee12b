/*
 * Drives the weapon picker: shows the ammo count and icon, opens and closes the list, and fills it
 * with weapon buttons. Enabling the widget starts BuildList as a routine, which waits until the
 * local player's weapon manager exists and then builds the list in one go. A click on a list
 * button selects that weapon through the manager and closes the list. Availability is read only
 * during a build, so a later change shows after the next UpdateGunsList.
 */
#include "weapons/WeaponSelectionWidget.h"

#include <string>

#include "core/GameMode.h"
#include "data/ShopItem.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/templates/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "net/MultiplayerController.h"
#include "weapons/BaseWeaponScript.h"
#include "weapons/IWeaponsMatch.h"
#include "weapons/PlayerWeaponManager.h"

namespace weapons {

WeaponSelectionWidget* WeaponSelectionWidget::instance(engine::World& world) {
  return world.Singleton<WeaponSelectionWidget>();
}

void WeaponSelectionWidget::Awake() {
  world().RegisterSingleton(*this);
  if (myButton) myButton->onClick.Add([this] { OnClickMe(); });
  if (scroll) scroll->SetActive(false);
}

void WeaponSelectionWidget::OnEnable() {
  UpdateGunsList();
}

void WeaponSelectionWidget::SetAmmoCount(int count) {
  if (ammoCountLabel) ammoCountLabel->text = std::to_string(count);
}

void WeaponSelectionWidget::SetWeaponIcon(const std::string& icon) {
  if (weaponIcon) weaponIcon->sprite = icon;
}

void WeaponSelectionWidget::OnClickMe() {
  if (scroll) scroll->SetActive(true);
  if (ammoCountLabel) ammoCountLabel->gameObject().SetActive(false);
  ShowMyBtn(false);
}

void WeaponSelectionWidget::CloseWidget() {
  if (ammoCountLabel) ammoCountLabel->gameObject().SetActive(true);
  if (scroll) scroll->SetActive(false);
  ShowMyBtn(true);
}

void WeaponSelectionWidget::ShowMyBtn(bool show) {
  if (myButton) myButton->gameObject().SetActive(show);
  if (weaponIcon) weaponIcon->gameObject().SetActive(show);
}

void WeaponSelectionWidget::UpdateGunsList() {
  // A build still waiting for the manager is stopped first; otherwise both would resume and fill
  // the list twice.
  if (crt) StopRoutine(crt);
  crt = StartRoutine(BuildList());
}

engine::Routine WeaponSelectionWidget::BuildList() {
  for (engine::Ref<engine::GameObject>& button : btns) {
    // A Ref gives null once its object is gone, so buttons already destroyed elsewhere are
    // skipped.
    if (engine::GameObject* object = button.Get()) world().Destroy(*object);
  }
  btns.clear();
  engine::World& w = world();
  PlayerWeaponManager* manager = nullptr;
  // Polls once per frame, since the match or its manager may not be there yet. No co_await follows
  // this loop, so the raw weapon pointers below are used within a single resume.
  while (!manager) {
    const IWeaponsMatch* match = IWeaponsMatch::Of(w);
    manager = match ? match->LocalWeaponManager() : nullptr;
    if (!manager) co_await engine::NextFrame();
  }
  const core::GameMode mode = net::MultiplayerController::gameType(w);
  const bool battleRoyale =
      mode == core::GameMode::BattleRoyalePvP || mode == core::GameMode::BattleRoyaleTeams;
  const std::vector<BaseWeaponScript*> weapons = manager->AllPlayerGuns();
  for (size_t i = 0; i < weapons.size(); ++i) {
    BaseWeaponScript& weapon = *weapons[i];
    engine::GameObject* button = engine::Templates::Spawn(w, weaponSelectionButtonPrefab, scollContent);
    if (!button) co_return;
    button->transform().SetLocalScale(engine::Vec3::One());
    // The record lookup fills in the shop item's icon and free flag.
    weapon.gunInfo();
    const data::ShopItem* item = weapon.myShopItem();
    if (auto* icon = button->GetComponent<engine::Image>(); icon && item) icon->sprite = item->icon;
    auto* widget = button->GetComponent<engine::Widget>();
    // With a height of 60 and the spacing of 6, the third button (i = 2) sits at -132. Hidden
    // buttons keep their slot, so the position follows the weapon's index.
    if (widget) widget->anchoredPosition.y = -static_cast<float>(i) * (widget->sizeDelta.y + BUTTON_SPACING);
    // Outside battle royale a weapon without a shop item counts as not bought.
    const bool available = battleRoyale ? weapon.isActiveBattleRoyale : item && item->IsBought();
    if (available) {
      if (auto* click = button->GetComponent<engine::Button>()) {
        const int position = static_cast<int>(i);
        // The Ref covers a manager destroyed before the click; the list then just closes. The
        // captured position is an index into AllPlayerGuns as it was during this build.
        click->onClick.Add([this, owner = engine::Ref<PlayerWeaponManager>(manager), position] {
          if (PlayerWeaponManager* picked = owner.Get()) picked->SelectWeaponById(position);
          CloseWidget();
        });
      }
    } else {
      if (widget) widget->interactable = false;
      button->SetActive(false);
    }
    btns.emplace_back(button);
  }
}

}  // namespace weapons
