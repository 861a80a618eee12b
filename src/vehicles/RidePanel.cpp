/*
 * Joins the leave button, the gun trigger and the held buttons into one panel, bound once and
 * updated every frame with the ridden vehicle or null.
 */
#include "vehicles/RidePanel.h"

#include "engine/World.h"
#include "match/GameController.h"
#include "vehicles/CarOrPlayerSwitcher.h"

namespace vehicles {

void RidePanel::Bind(engine::World& world, engine::Widget* leaveBtn, engine::Widget* shootBtn,
                     engine::GameObject* panel) {
  // The callback keeps a reference to the world, which must outlive the binding.
  buttons.Tap(leaveBtn, [&world] {
    if (auto* switcher = CarOrPlayerSwitcher::instance(world)) switcher->GetOutFromCar();
  });
  gun_.Bind(world, buttons, shootBtn);
  buttons.Show(panel, false);
}

void RidePanel::Update(engine::World& world, Vehicle* ridden, engine::GameObject* panel) {
  buttons.Show(panel, ridden && match::GameController::isMobile(world));
  gun_.Update(world, ridden);
}

}  // namespace vehicles
