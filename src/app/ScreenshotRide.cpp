/*
 * Puts our player beside the nearest free vehicle of the wanted name and, half a second of world
 * time later, boards it. Update moves through three states: besideSince_ below zero means still
 * looking, a time from zero up means waiting beside the vehicle, and done_ ends it for good.
 */
#include "app/ScreenshotRide.h"

#include <limits>

#include "character/CharacterMotor.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/physics/Physics.h"
#include "match/GameController.h"
#include "vehicles/CarOrPlayerSwitcher.h"
#include "vehicles/Vehicle.h"

namespace app {

void ScreenshotRide::Awake() {
  vehicleName_ = world().Setting("screenshot.ride");
}

void ScreenshotRide::Update() {
  if (vehicleName_.empty() || done_) return;
  const match::GameController* controller = match::GameController::instance(world());
  character::CharacterMotor* player = controller ? controller->OurPlayer.Get() : nullptr;
  if (!player || !player->IsAlive()) return;
  if (besideSince_ >= 0) {
    if (world().time().time - besideSince_ < BOARD_AFTER) return;
    // Set before the attempt, so boarding is tried once even when there is no switcher.
    done_ = true;
    if (auto* switcher = vehicles::CarOrPlayerSwitcher::instance(world())) switcher->EnterCar();
    return;
  }
  vehicles::Vehicle* nearest = nullptr;
  float best = std::numeric_limits<float>::max();
  for (vehicles::Vehicle* vehicle : world().FindObjectsOfType<vehicles::Vehicle>()) {
    const float distance =
        engine::Vec3::Distance(vehicle->transform().position(), player->transform().position());
    if (vehicle->gameObject().name() == vehicleName_ && vehicle->AreFreeForSitting() && distance < best) {
      nearest = vehicle;
      best = distance;
    }
  }
  // With besideSince_ still at -1, the search runs again next frame.
  if (!nearest) return;
  const engine::Transform& at = nearest->transform();
  player->transform().SetPositionAndRotation(at.position() + at.right() * 1.7f + engine::Vec3(0, 0.1f, 0),
                                             at.rotation());
  // The player was moved through its transform, outside the physics step, so the physics must take
  // over the new place.
  world().Get<engine::Physics>().SyncTransforms();
  besideSince_ = world().time().time;
}

}  // namespace app
