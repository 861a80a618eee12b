/*
 * Copies a weapon record into the panel's labels, with the figures taken from GunLevels. SetGun
 * also makes the panel visible, and labels that are not set are skipped.
 */
#include "menus/GunPropsWidget.h"

#include <sstream>

#include "data/GunInfo.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "weapons/GunLevels.h"

namespace menus {

namespace {

// A float as general text: 24, 0.5, 1e+06.
std::string General(float value) {
  // Default stream formatting drops trailing zeros, where std::to_string would turn 24 into
  // 24.000000.
  std::ostringstream text;
  text << value;
  return text.str();
}

}  // namespace

void GunPropsWidget::Start() {
  if (upgButton) {
    if (auto* widget = upgButton->GetComponent<engine::Widget>()) widget->interactable = false;
  }
}

void GunPropsWidget::SetGun(const data::GunInfo& record) {
  Show(true);
  if (gunTitle) gunTitle->text = record.gunTitle;
  if (currentLevel) {
    // The level is counted from zero, so one is added for display.
    currentLevel->text = std::to_string(weapons::GunLevels::CURRENT_LEVEL + 1) + "/" +
                         std::to_string(weapons::GunLevels::MaxUpgradeLevel(record));
  }
  const data::GunParams* params = weapons::GunLevels::Current(record);
  // Without parameters the label is emptied, so the previous weapon's figure does not linger.
  if (damage) damage->text = params ? General(params->damagePerSecond) : "";
  if (accurancy) accurancy->text = params ? General(params->accurancy) : "";
}

void GunPropsWidget::Show(bool show) {
  gameObject().SetActive(show);
}

}  // namespace menus
