/*
 * Switches between a call button, a list of bought bodyguards and the icon of the one called.
 * Awake wires the buttons and hides the list and the icon; Start fills the list from the
 * catalogue, one row per bought item. A list button leads to CallBodyguard, which swaps the call
 * button for the icon if the player then has a bodyguard. Pressing the icon leads to
 * DestroyCurrentBodyguard, which swaps them back.
 */
#include "companions/BodyguardsWidget.h"

#include "character/CharacterMotor.h"
#include "data/DataModel.h"
#include "data/ShopItem.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/templates/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Widget.h"
#include "match/GameController.h"

namespace companions {

void BodyguardsWidget::Awake() {
  if (callButton) callButton->onClick.Add([this] { OnClickMe(); });
  if (currentBodyguardIcon) {
    if (auto* dismiss = currentBodyguardIcon->GetComponent<engine::Button>()) {
      dismiss->onClick.Add([this] { DestroyCurrentBodyguard(); });
    }
    currentBodyguardIcon->SetActive(false);
  }
  if (scroll) scroll->SetActive(false);
}

void BodyguardsWidget::Start() {
  const data::DataModel* catalog = data::DataModel::instance(world());
  if (!catalog || !scrollContent) return;
  int row = 0;
  for (const engine::GameObject* guard : catalog->Bodyguards) {
    const data::ShopItem* item = guard->GetComponent<data::ShopItem>();
    if (!item || !item->IsBought()) continue;
    engine::GameObject* button = engine::Templates::Spawn(world(), bodyguardButtonPrefab, scrollContent);
    if (!button) return;
    button->transform().SetLocalScale(engine::Vec3::One());
    if (auto* icon = button->GetComponent<engine::Image>()) icon->sprite = item->icon;
    if (auto* widget = button->GetComponent<engine::Widget>()) {
      // row counts only the buttons made, so skipped items leave no gap: with buttons 40 high, row
      // 2 lies at -2 * (40 + 8) = -96.
      widget->anchoredPosition.y = -static_cast<float>(row) * (widget->sizeDelta.y + BUTTON_SPACING);
    }
    if (auto* click = button->GetComponent<engine::Button>()) {
      // The closure takes its own copy of the id, as it runs after the loop has ended.
      click->onClick.Add([this, id = item->id] { CallBodyguard(id); });
    }
    ++row;
  }
  // Nothing bought, nothing to call: the widget would be an empty button on the screen.
  if (row == 0) gameObject().SetActive(false);
}

character::CharacterMotor* BodyguardsWidget::OurPlayer() const {
  const match::GameController* match = match::GameController::instance(world());
  return match ? match->OurPlayer.Get() : nullptr;
}

void BodyguardsWidget::ShowCallButton(bool show) {
  if (callButton) callButton->gameObject().SetActive(show);
}

void BodyguardsWidget::OnClickMe() {
  // A press while the list is open closes it, so the button works as a toggle.
  if (scroll && scroll->activeSelf()) {
    CloseWidget();
    return;
  }
  const character::CharacterMotor* our = OurPlayer();
  if (our && our->MyBodyguard()) return;
  if (scroll) scroll->SetActive(true);
}

void BodyguardsWidget::CallBodyguard(const std::string& guardId) {
  if (scroll) scroll->SetActive(false);
  character::CharacterMotor* our = OurPlayer();
  if (!our) return;
  our->CallBodyguard(guardId);
  // The call can leave the player without a bodyguard; the call button then stays, so the player
  // can try again.
  if (!our->MyBodyguard()) return;
  if (currentBodyguardIcon) {
    currentBodyguardIcon->SetActive(true);
    const data::DataModel* catalog = data::DataModel::instance(world());
    const engine::GameObject* guard = catalog ? catalog->GetGuardByShopId(guardId) : nullptr;
    const data::ShopItem* item = guard ? guard->GetComponent<data::ShopItem>() : nullptr;
    engine::Transform& frame = currentBodyguardIcon->transform();
    auto* icon =
        frame.childCount() > 0 ? frame.GetChild(0)->gameObject().GetComponent<engine::Image>() : nullptr;
    if (icon && item) icon->sprite = item->icon;
  }
  ShowCallButton(false);
}

void BodyguardsWidget::DestroyCurrentBodyguard() {
  if (character::CharacterMotor* our = OurPlayer()) our->DestroyCurrentBodyguard();
  // These lines run even without a player, so the widget returns to its starting look either way.
  if (currentBodyguardIcon) currentBodyguardIcon->SetActive(false);
  if (scroll) scroll->SetActive(false);
  ShowCallButton(true);
}

void BodyguardsWidget::CloseWidget() {
  if (scroll) scroll->SetActive(false);
  ShowCallButton(true);
}

}  // namespace companions
