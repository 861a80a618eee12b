/*
 * Looks up the vehicle our player rides every frame, then hides the strip or refreshes its name
 * and health line. The state is polled, so a missing controller, player or vehicle hides the strip
 * at the next LateUpdate.
 */
#include "hud/HUDInfo.h"

#include "character/CharacterMotor.h"
#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "match/GameController.h"
#include "vehicles/Vehicle.h"

namespace hud {

void HUDInfo::LateUpdate() {
  const match::GameController* controller = match::GameController::instance(world());
  const character::CharacterMotor* ourPlayer = controller ? controller->OurPlayer.Get() : nullptr;
  const auto* vehicle =
      ourPlayer ? dynamic_cast<const vehicles::Vehicle*>(ourPlayer->RiddenVehicle()) : nullptr;
  Show(vehicle != nullptr);
  if (!vehicle) return;
  SetName(vehicle->gameObject().name());
  UpdateView(vehicle->hp(), vehicle->maxHP);
}

void HUDInfo::UpdateView(float curHP, float maxHP) {
  if (!armorCountImage || maxHP <= 0) return;
  const float share = curHP / maxHP;
  armorCountImage->SetFillAmount(share);
  // The bounds are strict: 25 of 100 gives 0.25, which is not below LOW_SHARE and so is orange,
  // and 50 of 100 is already green.
  armorCountImage->color = share < LOW_SHARE    ? engine::Color(0.9f, 0, 0)
                           : share < HALF_SHARE ? engine::Color(0.9f, 0.6f, 0)
                                                : engine::Color(0.1f, 0.9f, 0);
}

void HUDInfo::SetName(const std::string& name) {
  if (item_name && item_name->text != name) item_name->text = name;
}

void HUDInfo::Show(bool show) {
  if (strip && strip->activeSelf() != show) strip->SetActive(show);
}

}  // namespace hud
