#pragma once

#include "core/Event.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/World.h"

namespace character {
class CharacterMotor;
}

namespace controls {

class BaseCamera;
class FPSCamera;
class KillerCamera;
class TPSCamera;

// Keeps one of the cameras on its object enabled: first person by default, third person when the player
// switches, the killer view from our player's death until it respawns (then back to the view it had).
// The buttons and keys of the GameInputController zoom, switch the view and its third-person distance
// through it. While our player rides a vehicle, the vehicle's camera (CarOrPlayerSwitcher) has the main
// camera and these are all off; getting off brings back the first-person view.
class CameraSwitcher : public engine::Component {
 public:
  // The world's switcher, or null.
  static CameraSwitcher* instance(engine::World& world = engine::World::Current());

  FPSCamera* fpsCamera = nullptr;
  TPSCamera* tpsCamera = nullptr;
  KillerCamera* killerCamera = nullptr;

  void Awake() override;
  void Start() override;
  void Update() override;

  // Disables every other camera and enables this one.
  void Activate(BaseCamera& camera);
  BaseCamera* active() const { return active_.Get(); }
  // The zoom of the current weapon, if it has one.
  void ToggleSniperMode();
  // Third person: normal and near distance.
  void TottleCameras();
  // First person and third person.
  void ChangeCameraType();
  void ActivateKillercamera(engine::Transform& target);
  void DisableKillerCamera();

 private:
  void Follow(character::CharacterMotor& player);
  void ListenToVehicles();

  engine::Ref<BaseCamera> active_;
  // The view to go back to after the killer view.
  engine::Ref<BaseCamera> beforeDeath_;
  engine::Ref<character::CharacterMotor> player_;
  core::Subscription crashed_, respawned_, entered_, left_;
};

}  // namespace controls
