/*
 * Each LateUpdate turns the input's look offset into a smoothed yaw and pitch, sets a pivot beside
 * the player, finds how far back the camera fits and places it there. The aim points for the
 * player and its weapons come from that final pose, so they are worked out last. The preset
 * methods only replace currentSettings, which the next frame reads. Enable clears player_, so the
 * next frame that has a player, input and camera starts the view afresh.
 */
#include "controls/TPSCamera.h"

#include <algorithm>

#include "character/CharacterMotor.h"
#include "controls/GameInputController.h"
#include "core/IGameWindow.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quat.h"
#include "engine/physics/Physics.h"
#include "match/GameController.h"
#include "weapons/PlayerWeaponManager.h"

namespace controls {

using character::CharacterMotor;
using engine::Mathf;
using engine::Quat;
using engine::Vec3;

namespace {

// Camera corners tested against walls: half its width and half its height at the near plane.
constexpr float CORNER_RIGHT = 0.3f;
constexpr float CORNER_UP = 0.18f;
// Of the room to a wall at the shoulder, the pivot keeps this share.
constexpr float SHOULDER_ROOM = 0.8f;

}  // namespace

void TPSCamera::Enable() {
  BaseCamera::Enable();
  // The next frame takes our player (again) from where it stands.
  player_ = nullptr;
}

void TPSCamera::ExitSniperMode() {
  isInSniperMode = false;
  if (engine::Camera* camera = cam()) camera->fieldOfView = FIELD_OF_VIEW;
  if (GameInputController* input = GameInputController::instance(world())) input->EnterSniperMode(false);
  if (auto* window = world().Singleton<core::IGameWindow>()) window->OnEnterSniperMode(false);
}

void TPSCamera::ToggleSniperMode() {
  if (isInSniperMode) {
    ExitSniperMode();
    return;
  }
  isInSniperMode = true;
  if (engine::Camera* camera = cam()) camera->fieldOfView = SNIPER_FIELD_OF_VIEW;
  if (GameInputController* input = GameInputController::instance(world())) input->EnterSniperMode(true);
  if (auto* window = world().Singleton<core::IGameWindow>()) window->OnEnterSniperMode(true);
}

// Going to near brings the camera in at once and going back to normal eases it out, because
// LateUpdate treats a shorter preset like a wall.
void TPSCamera::ToggleModes() {
  SwitchMode(currentSettings.mode == core::CamMode::TPSnear ? core::CamMode::TPSnormal
                                                            : core::CamMode::TPSnear);
}

// Without a match the current preset stays, and presets with a distance of zero or less are passed
// over. If several match, the last one wins, as the loop runs on.
void TPSCamera::SwitchMode(core::CamMode mode) {
  for (const TPSCamSettings& settings : SettingsList) {
    if (settings.mode == mode && settings.normalDistanceFromPivotToCamera > 0) currentSettings = settings;
  }
}

void TPSCamera::SetSettingsList(std::vector<TPSCamSettings> list) {
  SettingsList = std::move(list);
  // Read before currentSettings is overwritten, so the mode in use is kept if the new list has it;
  // otherwise the first entry stays.
  const core::CamMode mode = currentSettings.mode;
  currentSettings = SettingsList.empty() ? TPSCamSettings{} : SettingsList.front();
  SwitchMode(mode);
}

void TPSCamera::LateUpdate() {
  CharacterMotor* player = OurPlayer();
  const GameInputController* input = GameInputController::instance(world());
  engine::Camera* camera = cam();
  // The distance must be positive because the near plane below is divided by it.
  if (!player || !input || !camera || currentSettings.normalDistanceFromPivotToCamera <= 0) return;
  const TPSCamSettings& s = currentSettings;
  const float dt = world().time().deltaTime;
  if (player_.Get() != player) {
    player_ = player;
    // The match's controller learns which view aims.
    if (auto* controller = match::GameController::instance(world()))
      controller->cameraMode = core::CameraMode::TPS;
    ExitSniperMode();
    // Facing 90 with an offset of 30 gives an origin of 60, so the yaw starts at 60 + 30 = 90, the
    // way the player faces.
    yawOrigin_ = player->transform().eulerAngles().y - input->moveOffset.x;
    look_ = Vec3(input->moveOffset.x, input->moveOffset.y, 0);
    lookVel_ = Vec3();
    distance_ = s.normalDistanceFromPivotToCamera;
  }
  look_.x = Mathf::SmoothDamp(look_.x, input->moveOffset.x, lookVel_.x, smoothTime2, Mathf::INF, dt);
  look_.y = Mathf::SmoothDamp(look_.y, input->moveOffset.y, lookVel_.y, smoothTime2, Mathf::INF, dt);
  const float yaw = yawOrigin_ + look_.x;
  // Positive pitch looks down: with the default tilt of 3.28, a look of 10 gives -6.72, and one of
  // -80 gives 83.28, cut to 75.
  const float pitch = Mathf::Clamp(s.pivotXAngle - look_.y, s.maxBottompAng, s.maxTopAng);
  const Quat view = Quat::Euler(pitch, yaw, 0);
  // Built from the yaw alone, so looking up or down does not raise or lower the shoulder.
  const Vec3 right = Quat::Euler(0, yaw, 0) * Vec3::Right();

  // The shoulder: the pivot keeps out of a wall beside the character.
  const engine::Physics& physics = world().Get<engine::Physics>();
  const engine::LayerMask walls = engine::LayerMask::All().Without(player->gameObject().layer());
  const Vec3 centre = player->transform().position() + Vec3(0, s.pivotHeight, 0);
  float shoulder = s.pivotShoulderLength;
  if (const auto hit =
          physics.Raycast(centre, right, s.pivotShoulderLength, walls, engine::QueryTriggers::Ignore)) {
    shoulder = hit->distance * SHOULDER_ROOM;
  }
  const Vec3 pivot = centre + right * shoulder;

  // Walls between the pivot and the camera's corners pull it in.
  const Vec3 back = view * Vec3::Back();
  const Vec3 cornerRight = view * Vec3::Right() * CORNER_RIGHT;
  const Vec3 cornerUp = view * Vec3::Up() * CORNER_UP;
  const Vec3 desired = pivot + back * s.normalDistanceFromPivotToCamera;
  float closest = s.normalDistanceFromPivotToCamera;
  for (const Vec3& corner : {desired + cornerRight + cornerUp, desired + cornerRight - cornerUp,
                             desired - cornerRight + cornerUp, desired - cornerRight - cornerUp}) {
    if (const auto hit = physics.Linecast(pivot, corner, walls, engine::QueryTriggers::Ignore)) {
      // The hit lies on a slanted line to a corner, so only its part along the camera's own axis
      // counts.
      closest = std::min(closest, Vec3::Dot(hit->point - pivot, back));
    }
  }
  closest = std::max(closest, 0.0f);
  // In at once, so that the view never shows what is behind a wall; out again smoothly.
  if (closest < distance_) {
    distance_ = closest;
    // Drops the outward speed kept for SmoothDamp, so the next move out starts from rest.
    distanceVel_ = 0;
  } else {
    distance_ = Mathf::SmoothDamp(distance_, closest, distanceVel_, MOVE_OUT_TIME, Mathf::INF, dt);
  }
  camera->transform().SetPositionAndRotation(pivot + back * distance_, view);
  // Shrinks with the distance: 1.5 out of 3 gives 0.15, while 0.3 out of 3 would give 0.03 and is
  // held at 0.05.
  camera->nearClipPlane =
      Mathf::Clamp(distance_ * NEAR_CLIP / s.normalDistanceFromPivotToCamera, 0.05f, NEAR_CLIP);

  const Vec3 eye = camera->transform().position();
  const Vec3 forward = view * Vec3::Forward();
  player->SetTargetAndLookPoint(eye + forward * LOOK_POINT_DISTANCE, s.mode);
  if (auto* manager = player->GetComponent<weapons::PlayerWeaponManager>()) {
    const std::optional<engine::RaycastHit> hit = CastPastOurPlayer(eye, forward, AIM_DISTANCE);
    manager->bulletTargetPoint = hit ? hit->point : eye + forward * AIM_DISTANCE;
  }
}

}  // namespace controls
