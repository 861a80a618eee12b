#pragma once

#include <vector>

#include "controls/BaseCamera.h"
#include "core/CameraMode.h"
#include "engine/Object.h"

namespace controls {

// One distance preset of the third-person view.
struct TPSCamSettings {
  float normalDistanceFromPivotToCamera = 3;
  // Pitch limits, degrees: looking down and looking up.
  float maxTopAng = 75;
  float maxBottompAng = -85;
  // The pivot lies this far to the right of the character and this high above its feet.
  float pivotShoulderLength = 0.9f;
  float pivotHeight = 1.58f;
  // Base downward tilt, degrees.
  float pivotXAngle = 3.28f;
  core::CamMode mode = core::CamMode::TPSnormal;
};

// The over-the-shoulder view: the main camera orbits a pivot beside our player's shoulder, turned by
// the same look offsets of the GameInputController as the first-person view, so switching between them
// keeps the direction looked at. The pivot pulls in from a wall at the shoulder, and the camera from
// walls between it and the pivot: in at once, out again over about 0.3 s. Two presets, normal and near
// (ToggleModes). Every frame our player gets the point 10 units ahead as its aim point (it turns to it
// while moving, in the near view or while shooting) and the weapon manager the point under the
// crosshair, past our player's own colliders, or 300 units ahead.
class TPSCamera : public BaseCamera {
 public:
  static constexpr float LOOK_POINT_DISTANCE = 10;
  static constexpr float NEAR_CLIP = 0.3f;
  static constexpr float FIELD_OF_VIEW = 60;
  static constexpr float SNIPER_FIELD_OF_VIEW = 18;
  static constexpr float MOVE_OUT_TIME = 0.3f;

  std::vector<TPSCamSettings> SettingsList = {
      TPSCamSettings{},
      TPSCamSettings{1.6f, 75, -85, 0.7f, 1.5f, 3.28f, core::CamMode::TPSnear},
  };
  TPSCamSettings currentSettings;
  bool isInSniperMode = false;
  float smoothTime2 = 0.025f;

  void LateUpdate() override;

  void Enable() override;
  void EnterSniperMode() override { ToggleSniperMode(); }
  void ExitSniperMode();
  void ToggleSniperMode();
  void ToggleModes();
  void SwitchMode(core::CamMode mode);
  void SetSettingsList(std::vector<TPSCamSettings> list);

  // The camera's distance from the pivot this frame.
  float closestDistance() const { return distance_; }

 private:
  engine::Ref<character::CharacterMotor> player_;
  float yawOrigin_ = 0;
  engine::Vec3 look_, lookVel_;
  float distance_ = 0;
  float distanceVel_ = 0;
};

}  // namespace controls
