/*
 * Chooses which of the three cameras on an object runs, led mostly by events. Start subscribes to
 * the vehicle switcher and turns on first person; Update only watches for a new local character,
 * whose death and respawn events Follow then hooks up. Every change to another view goes through
 * Activate, which keeps active_ in step with the enabled camera. Boarding a vehicle clears active_
 * instead, so no view counts as current until one is activated again.
 */
#include "controls/CameraSwitcher.h"

#include "character/CharacterMotor.h"
#include "controls/FPSCamera.h"
#include "controls/KillerCamera.h"
#include "controls/TPSCamera.h"
#include "engine/GameObject.h"
#include "match/GameController.h"
#include "vehicles/CarOrPlayerSwitcher.h"
#include "weapons/BaseWeaponScript.h"
#include "weapons/PlayerWeaponManager.h"

namespace controls {

using character::CharacterMotor;

CameraSwitcher* CameraSwitcher::instance(engine::World& world) {
  return world.Singleton<CameraSwitcher>();
}

void CameraSwitcher::Awake() {
  world().RegisterSingleton<CameraSwitcher>(*this);
  if (!fpsCamera) fpsCamera = GetComponent<FPSCamera>();
  if (!tpsCamera) tpsCamera = GetComponent<TPSCamera>();
  if (!killerCamera) killerCamera = GetComponent<KillerCamera>();
}

void CameraSwitcher::Start() {
  // The vehicle switcher is looked up this once; one that appears later is not listened to.
  ListenToVehicles();
  if (tpsCamera) tpsCamera->Disable();
  if (killerCamera) killerCamera->Disable();
  if (fpsCamera) Activate(*fpsCamera);
}

void CameraSwitcher::Update() {
  const match::GameController* controller = match::GameController::instance(world());
  CharacterMotor* player = controller ? controller->OurPlayer.Get() : nullptr;
  if (player && player_.Get() != player) Follow(*player);
}

void CameraSwitcher::ListenToVehicles() {
  vehicles::CarOrPlayerSwitcher* vehicleSwitcher = vehicles::CarOrPlayerSwitcher::instance(world());
  if (!vehicleSwitcher) return;
  entered_ = vehicleSwitcher->EnteredVehicle.Subscribe([this](vehicles::Vehicle&) {
    // The casts give the braced list a single element type, which three different pointer types
    // would not have.
    for (BaseCamera* camera : {static_cast<BaseCamera*>(fpsCamera), static_cast<BaseCamera*>(tpsCamera),
                               static_cast<BaseCamera*>(killerCamera)}) {
      if (camera && camera->enabled()) camera->Disable();
    }
    active_ = nullptr;
  });
  left_ = vehicleSwitcher->LeftVehicle.Subscribe([this] {
    // A death at the wheel may have brought up the killer view already; it then stays until the
    // respawn.
    if (fpsCamera && active_.Get() != killerCamera) Activate(*fpsCamera);
  });
}

void CameraSwitcher::Follow(CharacterMotor& player) {
  player_ = &player;
  crashed_ = player.PlayerCrashed.Subscribe([this](CharacterMotor& dead) {
    const CharacterMotor* killer = dead.LastKiller();
    // With no killer recorded, the view is aimed at the dead character itself.
    ActivateKillercamera(killer ? killer->transform() : dead.transform());
  });
  respawned_ = player.PlayerRespawned.Subscribe([this](CharacterMotor&) { DisableKillerCamera(); });
  // A new character can replace a dead one without the old one's respawn event, so the killer view
  // ends here too.
  if (killerCamera && active_.Get() == killerCamera) DisableKillerCamera();
}

void CameraSwitcher::Activate(BaseCamera& camera) {
  for (BaseCamera* other : {static_cast<BaseCamera*>(fpsCamera), static_cast<BaseCamera*>(tpsCamera),
                            static_cast<BaseCamera*>(killerCamera)}) {
    if (other && other != &camera && other->enabled()) other->Disable();
  }
  active_ = &camera;
  camera.Enable();
}

void CameraSwitcher::ToggleSniperMode() {
  const CharacterMotor* player = player_.Get();
  const auto* manager = player ? player->GetComponent<weapons::PlayerWeaponManager>() : nullptr;
  const weapons::BaseWeaponScript* weapon = manager ? manager->CurrentWeapon : nullptr;
  BaseCamera* camera = active_.Get();
  if (!camera || camera == killerCamera || !weapon || !weapon->hasSniperMode) return;
  camera->EnterSniperMode();
}

void CameraSwitcher::TottleCameras() {
  if (tpsCamera && active_.Get() == tpsCamera) tpsCamera->ToggleModes();
}

void CameraSwitcher::ChangeCameraType() {
  BaseCamera* camera = active_.Get();
  if (camera == fpsCamera && tpsCamera) {
    Activate(*tpsCamera);
  } else if (camera == tpsCamera && fpsCamera) {
    Activate(*fpsCamera);
  }
}

void CameraSwitcher::ActivateKillercamera(engine::Transform& target) {
  if (!killerCamera) return;
  // A second death event during the killer view must not save that view as the one to return to,
  // or the respawn would activate the killer camera again.
  if (active_.Get() != killerCamera) beforeDeath_ = active_;
  Activate(*killerCamera);
  killerCamera->SetTarget(&target);
}

void CameraSwitcher::DisableKillerCamera() {
  if (!killerCamera || active_.Get() != killerCamera) return;
  // beforeDeath_ is null after a death in a vehicle, as active_ was; first person is the fallback.
  BaseCamera* back = beforeDeath_.Get() ? beforeDeath_.Get() : fpsCamera;
  if (back) Activate(*back);
}

}  // namespace controls
