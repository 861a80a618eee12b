#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "controls/IJoystickListener.h"
#include "controls/ScreenPointer.h"
#include "core/Event.h"
#include "core/ShootBtnMode.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/World.h"
#include "engine/math/Vec2.h"

namespace engine {
class GameObject;
class Toggle;
class Widget;
}  // namespace engine

namespace character {
class CharacterMotor;
}

namespace controls {

class JoystickController;

// The one place where the player's input becomes calls on our player (the match controller's local
// character) and the look offsets the cameras read every frame. One per match scene, on the root of the
// match's on-screen controls (template "Controls/GameInput").
//
// Two feeds drive the same operations:
// - Touch (the match controller's isMobile): the widgets under touchControls are shown while our
//   player is alive and playing, and their pointer events call the handlers below; a mouse in the
//   window works them like a finger. The joystick walks; a drag that starts on the look area or on the
//   fire button turns the view. The autoshoot switch (kept in the profile) hides the fire button while
//   the first-person view fires by itself.
// - Desktop (otherwise): the widgets are hidden and the keyboard and the mouse call the same handlers.
//   The mouse is captured while the game is played: our player is there and not in its pause between
//   periods, the player has not paused, and no panel that wants the pointer (team joining, the final
//   tables, the death window) is shown; otherwise it is released and the held controls let go. They
//   let go too while the character is dead. The captured mouse is a
//   look drag that lasts while it is captured: its motion turns the view exactly as a finger's drag
//   does. The pause key pauses and resumes; a click on the view that no widget takes resumes too. The
//   window reads mouseCaptured() every frame. The movement keys hold the joystick while one of them is
//   down, so a bot driving the joystick (SetDelta) in its own world is not overridden.
//
// Desktop keys are world settings holding the window's key names; the arrow keys move too, "1".."9"
// pick the weapon at that place and the wheel steps through the weapons:
//   "keys.forward" W, "keys.back" S, "keys.left" A, "keys.right" D, "keys.jump" Space,
//   "keys.fire" Mouse0, "keys.reload" R, "keys.grenade" G, "keys.smokeGrenade" H,
//   "keys.molotovGrenade" J, "keys.vehicle" F, "keys.pause" Escape (the pause window),
//   "keys.playersList" Tab (the players list), "keys.zoom" Mouse1,
//   "keys.camera" C (first or third person), "keys.cameraDistance" V (third-person distance).
//
// A look drag: moveOffset = (drag since it began) x degrees per pixel + the offset where the last drag
// ended, its pitch clamped to [-70, 60]; a drag held beyond a pitch limit is dropped, so the first move
// back turns at once. A drag across the screen's width turns 320 degrees (50 in sniper zoom).
class GameInputController : public engine::Component, public IJoystickListener {
 public:
  static constexpr float MAX_PITCH_OFFSET = 60;
  static constexpr float MIN_PITCH_OFFSET = -70;
  static constexpr float LOOK_DEGREES = 320;
  static constexpr float SNIPER_LOOK_DEGREES = 50;
  // Holding jump this long starts the jetpack; at once when the press came after this long in the air.
  static constexpr float JETPACK_HOLD = 0.3f;
  static constexpr float AIRBORNE_FOR_JETPACK = 0.12f;
  // The grenade types of the three grenade buttons.
  static constexpr int HAND_GRENADE = 2;
  static constexpr int SMOKE_GRENADE = 4;
  static constexpr int MOLOTOV_GRENADE = 5;
  static constexpr int WEAPON_KEYS = 9;

  struct Keys {
    std::string forward = "W";
    std::string back = "S";
    std::string left = "A";
    std::string right = "D";
    std::string jump = "Space";
    std::string fire = "Mouse0";
    std::string reload = "R";
    std::string grenade = "G";
    std::string smokeGrenade = "H";
    std::string molotovGrenade = "J";
    std::string vehicle = "F";
    std::string pause = "Escape";
    std::string playersList = "Tab";
    std::string zoom = "Mouse1";
    std::string camera = "C";
    std::string cameraDistance = "V";
  };

  // The controller of the world's match scene, or null.
  static GameInputController* instance(engine::World& world = engine::World::Current());

  // ---- Widgets (from the template) ----
  JoystickController* myJoystick = nullptr;
  // The parent of every touch widget: shown only with the touch feed.
  engine::GameObject* touchControls = nullptr;
  engine::Widget* lookArea = nullptr;
  // The plain fire button (it doubles as look area).
  engine::Widget* shootNormalBtn = nullptr;
  engine::Widget* jumpBtn = nullptr;
  engine::Widget* reloadBtn = nullptr;
  engine::Widget* grenadeBtn = nullptr;
  engine::Widget* smokeGrenadeBtn = nullptr;
  engine::Widget* molotovGrenadeBtn = nullptr;
  // Shown only for weapons with a sniper zoom.
  engine::Widget* sniperModeBtn = nullptr;
  engine::Widget* cameraDistanceBtn = nullptr;
  // First or third person.
  engine::Widget* cameraTypeBtn = nullptr;
  engine::Widget* enterCarBtn = nullptr;
  engine::Widget* leaveCarBtn = nullptr;
  // Autoshoot on or off; the plain fire button hides while it is on.
  engine::Toggle* autoshootToggle = nullptr;

  // ---- State ----
  // Look movement during the last frame, in pixels.
  engine::Vec2 mouseDelta;
  engine::Vec2 joystickDelta;
  // When the fire button fires: that of the weapon in hand.
  core::ShootBtnMode shootBtnMode = core::ShootBtnMode::ShootOnDown;
  // Accumulated look offset in degrees: x yaw, y pitch. Read by the first-person camera.
  engine::Vec2 moveOffset;
  engine::Vec2 baseMoveOffset;
  // Degrees per pixel of drag.
  float _inwWidthGrad = 0;
  float _inwHeightGrad = 0;
  engine::Vec2 startTouchPos, prevTouchPos, curTouchPos;
  double jumpBtnDownTime = 0;
  // The profile's autoshoot switch: the first-person view fires at an enemy under the crosshair.
  bool autoshootEnabled = false;
  // Read from the world settings on Awake.
  Keys keys;

  void Awake() override;
  void Update() override;

  // ---- Handlers of the on-screen controls (and of the keys) ----
  void GeneralListenerAreaTouchDown();
  void GeneralListenerAreaTouchUp();
  void ShootBtnDown();
  void ShootBtnUp();
  void OnJumpBtn();
  void OnJumpBtnUp();
  void GrenadeThrowBtnClick(int grenadeType);
  void ReloadBtnClick();
  void EnterSniperModeBtnClick();
  void OnToggleCamerasBtnTap();
  void ChangeCameraType();
  // The board button (shown while the game window offers a vehicle) and the leave button (shown
  // while riding); F on the desktop does the one that fits.
  void EnterCarBtnClick();
  void LeaveCarBtnClick();
  // Stores the choice in the profile and shows the plain fire button only without autoshoot.
  void OnAutoshootToggle(bool toggle);

  // The joystick's output: our player's movement input.
  void SetDelta(const engine::Vec2& delta) override;
  void SetShootBtnMode(core::ShootBtnMode mode) { shootBtnMode = mode; }
  void ShowSniperModeBtn(bool show);
  // The look sensitivity of the sniper zoom or the normal one.
  void EnterSniperMode(bool enter);
  // The jetpack stops, the look drag ends and the joystick lets go.
  void StopAll();

  bool mouseCaptured() const { return captured_; }
  bool paused() const { return paused_; }

 private:
  character::CharacterMotor* OurPlayer() const;
  void ShowVehicleButtons(const character::CharacterMotor& player);
  // The current look pointer's position: a finger's, or the captured mouse's position added up from its
  // motion.
  std::optional<engine::Vec2> LookPointerPosition() const;
  void StartLookDrag(std::optional<ScreenPointer> finger, const engine::Vec2& position);
  void UpdateLookDrag();
  // Degrees per pixel for the screen's width now.
  void UpdateSensitivity();
  // The finger that went down this frame on the widget; the mouse counts as one.
  std::optional<ScreenPointer> FingerOn(const engine::Widget* widget) const;
  // The handlers of a widget's pointer going down and up, or down only.
  void Bind(engine::Widget* widget, void (GameInputController::*down)(), void (GameInputController::*up)());
  void Tap(engine::Widget* widget, std::function<void()> down);

  void DesktopFeed(character::CharacterMotor& player);
  // A panel of the game window that wants the pointer is shown.
  bool PanelWantsPointer() const;
  void PlayKeys(character::CharacterMotor& player);
  void UseWeaponKeys(character::CharacterMotor& player);
  // Lets go of everything held: movement, fire, jetpack.
  void LetGo();
  void StopJetpack();
  engine::Routine JumpHold(double holdTime);

  bool touch_ = false;
  bool sniperLook_ = false;
  bool dragging_ = false;
  // The finger driving the look drag; none for the captured mouse of the desktop.
  std::optional<ScreenPointer> lookFinger_;
  engine::Vec2 mousePointer_;
  bool keysHoldJoystick_ = false;
  bool fireHeld_ = false;
  engine::Ref<character::CharacterMotor> player_;
  bool captured_ = false;
  bool paused_ = false;
  std::optional<engine::RoutineId> jumpHold_;
  std::vector<core::Subscription> bindings_;
};

}  // namespace controls
