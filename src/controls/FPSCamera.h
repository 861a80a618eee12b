#pragma once

#include "controls/BaseCamera.h"
#include "core/Event.h"
#include "engine/Object.h"
#include "engine/World.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

namespace character {
class BodyPartDmgReceiver;
}

namespace controls {

// The first-person view, the default one: the main camera sits on the current weapon's camera pivot
// (fpsCameraPivot; the head when the weapon has none) and the character turns with the look offsets of
// the GameInputController (yaw about the origin taken when our player appears or respawns, pitch on
// the upper body); our own rooster is not drawn but for its weapon. Every frame a ray through the crosshair
// (the screen's centre), past our player's own colliders, gives the weapon manager the point its bullets fly
// to: the hit, or 60 units ahead. An enemy's body part under it (a teammate's is not, in the team modes)
// highlights the crosshair and, with autoshoot on, fires once it has rested there for the weapon's
// autoshootAimDelay and stops when it leaves. Sniper zoom narrows the view and the look sensitivity.
class FPSCamera : public BaseCamera {
 public:
  static constexpr float NO_HIT_DISTANCE = 60;
  static constexpr float NEAR_CLIP = 0.17f;
  // Height of the eyes when the weapon has no camera pivot.
  static constexpr float EYE_HEIGHT = 1.45f;

  // The world's first-person camera, or null.
  static FPSCamera* instance(engine::World& world = engine::World::Current());

  float normalFieldOfView = 65;
  float sniperFieldOfView = 18;
  float normalSmoothTime = 0.1f;
  bool isInSniperMode = false;
  // Yaw of our player at the look origin.
  engine::Vec2 initAngles;
  // The smoothed look offset (x yaw, y pitch) applied last frame.
  engine::Vec3 moveOffset;
  bool hasTarget = false;
  character::BodyPartDmgReceiver* bodyPartDmgReceiver = nullptr;
  // Seconds the current target has been under the crosshair.
  float aimDelay = 0;

  void Awake() override;
  void LateUpdate() override;

  void Enable() override;
  void Disable() override;
  void EnterSniperMode() override { EnterSniperMode(!isInSniperMode); }
  void EnterSniperMode(bool val);
  // The world point under the crosshair, or 300 units ahead.
  engine::Vec3 GetCamLookBulletPoint() const;

 private:
  // Our own rooster is not drawn in first person, but for the weapon in its wing.
  void ShowOwnBody(character::CharacterMotor& player, bool show);
  // On enabling and in every new match: the camera's settings, the controller's camera mode.
  void TakeView(character::CharacterMotor& player);
  void Mount(character::CharacterMotor& player);
  void CaptureOrigin(character::CharacterMotor& player);
  void Aim(character::CharacterMotor& player);
  void LoseTarget(character::CharacterMotor& player);

  engine::Ref<character::CharacterMotor> player_;
  engine::Vec3 refVel_;
  core::Subscription respawned_;
};

}  // namespace controls
