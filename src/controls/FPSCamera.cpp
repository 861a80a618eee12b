/*
 * Turns the input controller's look offsets into the character's yaw, its spine pitch and the main
 * camera's pose, then aims along that pose. LateUpdate keeps a fixed order: adopt a changed
 * player, smooth the offsets, turn the body, Mount the camera, Aim from it. Aim and LoseTarget
 * share hasTarget, bodyPartDmgReceiver and aimDelay, which drive the crosshair highlight and
 * autoshoot. Disable drops the target, shows the body again and ends the zoom.
 */
#include "controls/FPSCamera.h"

#include "character/BodyPartDmgReceiver.h"
#include "character/CharacterAnimation.h"
#include "character/CharacterMotor.h"
#include "controls/GameInputController.h"
#include "core/IGameWindow.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/ShapeRenderer.h"
#include "engine/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quat.h"
#include "engine/physics/Collider.h"
#include "match/GameController.h"
#include "weapons/BaseWeaponScript.h"
#include "weapons/PlayerWeaponManager.h"

namespace controls {

using character::CharacterMotor;
using engine::Quat;
using engine::Vec3;

namespace {

bool Autoshoot(engine::World& world) {
  const GameInputController* input = GameInputController::instance(world);
  return input && input->autoshootEnabled;
}

weapons::BaseWeaponScript* WeaponOf(const CharacterMotor& player) {
  const auto* manager = player.GetComponent<weapons::PlayerWeaponManager>();
  return manager ? manager->CurrentWeapon : nullptr;
}

}  // namespace

FPSCamera* FPSCamera::instance(engine::World& world) {
  return world.Singleton<FPSCamera>();
}

void FPSCamera::Awake() {
  world().RegisterSingleton<FPSCamera>(*this);
}

void FPSCamera::Enable() {
  BaseCamera::Enable();
  // The next frame takes our player (again) from where it stands.
  player_ = nullptr;
}

void FPSCamera::Disable() {
  if (hasTarget && player_) LoseTarget(*player_);
  if (player_) ShowOwnBody(*player_, true);
  // Comes before the base class call, because EnterSniperMode restores the field of view only
  // while enabled() holds.
  EnterSniperMode(false);
  BaseCamera::Disable();
}

void FPSCamera::EnterSniperMode(bool val) {
  isInSniperMode = val;
  if (GameInputController* input = GameInputController::instance(world())) input->EnterSniperMode(val);
  // The lens is left alone while this view is not enabled; the flag, the input controller and the
  // window are updated either way.
  if (engine::Camera* camera = cam(); camera && enabled()) {
    camera->fieldOfView = val ? sniperFieldOfView : normalFieldOfView;
  }
  if (auto* window = world().Singleton<core::IGameWindow>()) window->OnEnterSniperMode(val);
}

void FPSCamera::TakeView(CharacterMotor& player) {
  // The match's controller learns which view aims.
  if (auto* controller = match::GameController::instance(world()))
    controller->cameraMode = core::CameraMode::FPS;
  ShowOwnBody(player, false);
  if (engine::Camera* camera = cam()) camera->nearClipPlane = NEAR_CLIP;
  EnterSniperMode(false);
}

void FPSCamera::CaptureOrigin(CharacterMotor& player) {
  const GameInputController* input = GameInputController::instance(world());
  const float offset = input ? input->moveOffset.x : 0;
  // Chosen so that origin plus offset equals the yaw the character already has: at yaw 90 with
  // offset 30 the origin is 60, and 60 + 30 faces 90 again without a jump.
  initAngles.y = player.transform().eulerAngles().y - offset;
  moveOffset.x = offset;
  refVel_ = Vec3();
}

void FPSCamera::LateUpdate() {
  CharacterMotor* player = OurPlayer();
  const GameInputController* input = GameInputController::instance(world());
  if (!player || !input) return;
  if (player_.Get() != player) {
    player_ = player;
    TakeView(*player);
    CaptureOrigin(*player);
    respawned_ =
        player->PlayerRespawned.Subscribe([this](CharacterMotor& respawned) { CaptureOrigin(respawned); });
  }
  // SmoothDamp keeps its speed in refVel_ between frames, x for yaw and y for pitch. CaptureOrigin
  // zeroes it so that old motion does not carry into a new origin.
  const float dt = world().time().deltaTime;
  moveOffset.x = engine::Mathf::SmoothDamp(moveOffset.x, input->moveOffset.x, refVel_.x, normalSmoothTime,
                                           engine::Mathf::INF, dt);
  moveOffset.y = engine::Mathf::SmoothDamp(moveOffset.y, input->moveOffset.y, refVel_.y, normalSmoothTime,
                                           engine::Mathf::INF, dt);
  // A dead or paused character keeps its pose, while Mount still turns the camera with the same
  // offsets.
  if (player->IsAlive() && !player->isPaused) {
    player->transform().SetRotation(Quat::Euler(0, initAngles.y + moveOffset.x, 0));
    // Dragging up looks up.
    if (player->characterAnimation) player->characterAnimation->SetSpineEulers(-moveOffset.y);
  }
  // Changing to a weapon without a sniper mode, or having none in hand, ends the zoom here.
  if (isInSniperMode) {
    const weapons::BaseWeaponScript* weapon = WeaponOf(*player);
    if (!weapon || !weapon->hasSniperMode) EnterSniperMode(false);
  }
  // Mount goes first: Aim casts its ray from the position and direction set here.
  Mount(*player);
  Aim(*player);
}

void FPSCamera::ShowOwnBody(CharacterMotor& player, bool show) {
  const auto* manager = player.GetComponent<weapons::PlayerWeaponManager>();
  const engine::Transform* guns = manager ? manager->gunsContainer : nullptr;
  for (engine::ShapeRenderer* shape :
       player.gameObject().GetComponentsInChildren<engine::ShapeRenderer>(true)) {
    // Without a guns container every shape is switched, the weapon's included.
    if (!guns || !shape->transform().IsChildOf(*guns)) shape->SetEnabled(show);
  }
}

void FPSCamera::Mount(CharacterMotor& player) {
  engine::Camera* camera = cam();
  if (!camera) return;
  const weapons::BaseWeaponScript* weapon = WeaponOf(player);
  const Vec3 eye = weapon && weapon->fpsCameraPivot ? weapon->fpsCameraPivot->position()
                                                    : player.transform().position() + Vec3(0, EYE_HEIGHT, 0);
  camera->transform().SetPositionAndRotation(eye, Quat::Euler(-moveOffset.y, initAngles.y + moveOffset.x, 0));
}

void FPSCamera::Aim(CharacterMotor& player) {
  const engine::Camera* camera = cam();
  auto* manager = player.GetComponent<weapons::PlayerWeaponManager>();
  if (!camera || !manager) return;
  const Vec3 origin = camera->transform().position();
  const Vec3 direction = camera->transform().forward();
  const std::optional<engine::RaycastHit> hit = CastPastOurPlayer(origin, direction, AIM_DISTANCE);
  // A hit at 200 units is used as it is; a miss gives a point only 60 units ahead, although the
  // ray reaches further.
  manager->bulletTargetPoint = hit ? hit->point : origin + direction * NO_HIT_DISTANCE;
  player.TargetAndLookPoint = manager->bulletTargetPoint;

  auto* part = hit ? hit->collider->gameObject().GetComponent<character::BodyPartDmgReceiver>() : nullptr;
  const CharacterMotor* other = part ? part->myPlayer : nullptr;
  if (!other || other == &player) {
    if (hasTarget) LoseTarget(player);
    return;
  }
  // Teammates are not targets.
  if (player.myTeam != core::TeamID::None && other->myTeam == player.myTeam) {
    if (hasTarget) LoseTarget(player);
    return;
  }
  // Must be compared before the new part is stored. Moving to another part of the same enemy also
  // restarts the delay.
  if (part != bodyPartDmgReceiver) aimDelay = 0;
  hasTarget = true;
  bodyPartDmgReceiver = part;
  // The current frame counts at once: with a delay of 0.25 and frames of 0.1 seconds, autoshoot
  // starts on the third frame.
  aimDelay += world().time().deltaTime;
  if (auto* window = world().Singleton<core::IGameWindow>()) window->HighlightAim();
  const weapons::BaseWeaponScript* weapon = WeaponOf(player);
  if (Autoshoot(world()) && weapon && aimDelay >= weapon->autoshootAimDelay) player.OnCursorFindAim();
}

void FPSCamera::LoseTarget(CharacterMotor& player) {
  hasTarget = false;
  bodyPartDmgReceiver = nullptr;
  aimDelay = 0;
  if (auto* window = world().Singleton<core::IGameWindow>()) window->DeHighlightAim();
  // With autoshoot off, fire the player started by hand goes on when the target is lost.
  if (Autoshoot(world()) && player.isNowShooting) player.OnCursorLostAim();
}

Vec3 FPSCamera::GetCamLookBulletPoint() const {
  const engine::Camera* camera = cam();
  if (!camera) return Vec3();
  const Vec3 origin = camera->transform().position();
  const Vec3 direction = camera->transform().forward();
  const std::optional<engine::RaycastHit> hit = CastPastOurPlayer(origin, direction, AIM_DISTANCE);
  // A miss uses the full cast length here, unlike the shorter point that Aim gives the weapon
  // manager.
  return hit ? hit->point : origin + direction * AIM_DISTANCE;
}

}  // namespace controls
