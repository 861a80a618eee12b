/*
 * Turns touch widgets, or the desktop's keys and mouse, into actions of the local character and
 * into the look offset moveOffset that the first-person camera reads. Awake loads the key names
 * and binds the widgets; Update then handles a changed player, widget visibility, the weapon's
 * fire mode, the desktop keys and last the look drag. The desktop keys call the same handlers as
 * the buttons, so both work on the same jump, fire and drag state. DesktopFeed must run before
 * UpdateLookDrag, which reads the mouse position it has just moved.
 */
#include "controls/GameInputController.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "character/CharacterMotor.h"
#include "character/JetPack.h"
#include "controls/CameraSwitcher.h"
#include "controls/JoystickController.h"
#include "core/IGameMessageLogger.h"
#include "data/StorageController.h"
#include "engine/GameObject.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/Ui.h"
#include "engine/ui/Widget.h"
#include "hud/GameWindow.h"
#include "hud/MyKillerWindow.h"
#include "hud/TeamSelectionPanel.h"
#include "match/GameController.h"
#include "vehicles/CarOrPlayerSwitcher.h"
#include "weapons/BaseWeaponScript.h"
#include "weapons/PlayerWeaponManager.h"

namespace controls {

using character::CharacterMotor;
using engine::Vec2;

namespace {

void ReadKey(const engine::World& world, std::string_view setting, std::string& key) {
  // The key's present value is passed as the fallback, so a setting that is missing leaves the
  // default in place.
  key = world.Setting(setting, key);
}

weapons::PlayerWeaponManager* WeaponsOf(CharacterMotor& player) {
  return player.GetComponent<weapons::PlayerWeaponManager>();
}

}  // namespace

GameInputController* GameInputController::instance(engine::World& world) {
  return world.Singleton<GameInputController>();
}

void GameInputController::Awake() {
  engine::World& w = world();
  if (!w.RegisterSingleton<GameInputController>(*this)) {
    w.logger().Write(engine::LogLevel::Warning, "GameInputController on \"" + gameObject().name() +
                                                    "\": another controller is live in this world");
  }
  ReadKey(w, "keys.forward", keys.forward);
  ReadKey(w, "keys.back", keys.back);
  ReadKey(w, "keys.left", keys.left);
  ReadKey(w, "keys.right", keys.right);
  ReadKey(w, "keys.jump", keys.jump);
  ReadKey(w, "keys.fire", keys.fire);
  ReadKey(w, "keys.reload", keys.reload);
  ReadKey(w, "keys.grenade", keys.grenade);
  ReadKey(w, "keys.smokeGrenade", keys.smokeGrenade);
  ReadKey(w, "keys.molotovGrenade", keys.molotovGrenade);
  ReadKey(w, "keys.vehicle", keys.vehicle);
  ReadKey(w, "keys.pause", keys.pause);
  ReadKey(w, "keys.playersList", keys.playersList);
  ReadKey(w, "keys.zoom", keys.zoom);
  ReadKey(w, "keys.camera", keys.camera);
  ReadKey(w, "keys.cameraDistance", keys.cameraDistance);
  engine::Input& input = w.Get<engine::Input>();
  // Has to follow the ReadKey calls, since the axes take the key names as they are now. The arrow
  // keys are added beside the chosen ones.
  input.SetAxisKeys("Horizontal", {keys.left, "Left"}, {keys.right, "Right"});
  input.SetAxisKeys("Vertical", {keys.back, "Down"}, {keys.forward, "Up"});

  touch_ = match::GameController::isMobile(w);
  if (myJoystick) myJoystick->myInputListener = this;
  // Also works out the look gradients, so they are set before the first drag.
  EnterSniperMode(false);
  Bind(lookArea, &GameInputController::GeneralListenerAreaTouchDown,
       &GameInputController::GeneralListenerAreaTouchUp);
  Bind(shootNormalBtn, &GameInputController::ShootBtnDown, &GameInputController::ShootBtnUp);
  Bind(jumpBtn, &GameInputController::OnJumpBtn, &GameInputController::OnJumpBtnUp);
  Tap(reloadBtn, [this] { ReloadBtnClick(); });
  Tap(grenadeBtn, [this] { GrenadeThrowBtnClick(HAND_GRENADE); });
  Tap(smokeGrenadeBtn, [this] { GrenadeThrowBtnClick(SMOKE_GRENADE); });
  Tap(molotovGrenadeBtn, [this] { GrenadeThrowBtnClick(MOLOTOV_GRENADE); });
  Tap(sniperModeBtn, [this] { EnterSniperModeBtnClick(); });
  Tap(cameraDistanceBtn, [this] { OnToggleCamerasBtnTap(); });
  Tap(cameraTypeBtn, [this] { ChangeCameraType(); });
  Tap(enterCarBtn, [this] { EnterCarBtnClick(); });
  Tap(leaveCarBtn, [this] { LeaveCarBtnClick(); });
  // Stays hidden until Update finds a weapon in hand that has a sniper mode.
  ShowSniperModeBtn(false);
  const data::StorageController* storage = data::StorageController::instance(w);
  autoshootEnabled = storage && storage->AutoshootEnabled();
  if (autoshootToggle) {
    // Set before the subscription below, so showing the stored choice does not call
    // OnAutoshootToggle and write it back.
    autoshootToggle->SetIsOn(autoshootEnabled, false);
    bindings_.push_back(
        autoshootToggle->onValueChanged.Subscribe([this](bool on) { OnAutoshootToggle(on); }));
  }
  if (shootNormalBtn) shootNormalBtn->gameObject().SetActive(!autoshootEnabled);
}

void GameInputController::Bind(engine::Widget* widget, void (GameInputController::*down)(),
                               void (GameInputController::*up)()) {
  // A scene may leave out any of the widgets; a null one is simply not bound.
  if (!widget) return;
  bindings_.push_back(widget->onPointerDown.Subscribe([this, down] { (this->*down)(); }));
  bindings_.push_back(widget->onPointerUp.Subscribe([this, up] { (this->*up)(); }));
}

// The action runs on the press, not on the release.
void GameInputController::Tap(engine::Widget* widget, std::function<void()> down) {
  if (widget) bindings_.push_back(widget->onPointerDown.Subscribe(std::move(down)));
}

CharacterMotor* GameInputController::OurPlayer() const {
  const match::GameController* controller = match::GameController::instance(world());
  return controller ? controller->OurPlayer.Get() : nullptr;
}

void GameInputController::Update() {
  CharacterMotor* player = OurPlayer();
  // What was held belonged to the former character. Its jump hold is stopped too, or the routine
  // would start the jetpack of the new one.
  if (player_.Get() != player) {
    player_ = player;
    paused_ = false;
    fireHeld_ = false;
    keysHoldJoystick_ = false;
    if (jumpHold_) StopRoutine(*jumpHold_);
    jumpHold_.reset();
  }
  // The touch widgets show while our player plays on foot; hiding them lets go of what they held.
  // While riding, the vehicle's own panel has the screen.
  const bool show = touch_ && player && player->IsAlive() && !player->isPaused && !player->isInCar;
  // Acting only on a change means StopAll runs once when the controls hide, and before their
  // object goes inactive. The check sits above the null test so that the controls also hide when
  // the player is gone.
  if (touchControls && touchControls->activeSelf() != show) {
    if (!show) StopAll();
    touchControls->SetActive(show);
  }
  if (!player) {
    captured_ = false;
    return;
  }
  ShowVehicleButtons(*player);
  // The weapon in hand decides when the fire button fires and whether it zooms.
  const weapons::PlayerWeaponManager* manager = WeaponsOf(*player);
  // With no weapon in hand the last fire mode and zoom button state stay as they were.
  if (const weapons::BaseWeaponScript* weapon = manager ? manager->CurrentWeapon : nullptr) {
    SetShootBtnMode(weapon->shootBtnMode);
    if (sniperModeBtn && sniperModeBtn->gameObject().activeSelf() != weapon->hasSniperMode) {
      ShowSniperModeBtn(weapon->hasSniperMode);
    }
  }
  if (!touch_) DesktopFeed(*player);
  // Worked out every frame, so a resized screen or a changed sensitivity setting takes effect
  // without a restart.
  UpdateSensitivity();
  UpdateLookDrag();
}

// ---- The look drag ----

std::optional<ScreenPointer> GameInputController::FingerOn(const engine::Widget* widget) const {
  if (!widget) return std::nullopt;
  return ScreenPointer::PressedOn(world().Get<engine::Input>(), world().Get<engine::Ui>(), *widget);
}

std::optional<Vec2> GameInputController::LookPointerPosition() const {
  if (!dragging_) return std::nullopt;
  // A drag without a finger is the desktop one, which follows the summed mouse movement.
  if (!lookFinger_) return mousePointer_;
  const engine::Input& input = world().Get<engine::Input>();
  if (!lookFinger_->Held(input)) return std::nullopt;
  return lookFinger_->Position(input);
}

void GameInputController::StartLookDrag(std::optional<ScreenPointer> finger, const Vec2& position) {
  dragging_ = true;
  lookFinger_ = finger;
  // All three start equal, so the drag measures only movement made after this point.
  startTouchPos = prevTouchPos = curTouchPos = position;
  mouseDelta = Vec2(0, 0);
}

void GameInputController::GeneralListenerAreaTouchDown() {
  if (const std::optional<ScreenPointer> finger = FingerOn(lookArea)) {
    StartLookDrag(finger, finger->Position(world().Get<engine::Input>()));
  }
}

void GameInputController::GeneralListenerAreaTouchUp() {
  // Makes repeated calls harmless: UpdateLookDrag and DesktopFeed come here on many frames with no
  // drag running.
  if (!dragging_) return;
  dragging_ = false;
  lookFinger_.reset();
  prevTouchPos = curTouchPos;
  // Folds the finished drag into the base, so the next one continues from there: after ending at
  // 40 degrees, a further drag worth 10 gives 50.
  baseMoveOffset = moveOffset;
  mouseDelta = Vec2(0, 0);
}

void GameInputController::UpdateLookDrag() {
  const std::optional<Vec2> position = LookPointerPosition();
  if (!position) {
    // The finger went away without its widget hearing of it.
    GeneralListenerAreaTouchUp();
    return;
  }
  prevTouchPos = curTouchPos;
  curTouchPos = *position;
  // Beyond a pitch limit the drag is dropped: moving back turns at once.
  if ((moveOffset.y >= MAX_PITCH_OFFSET && mouseDelta.y > 0) ||
      (moveOffset.y <= MIN_PITCH_OFFSET && mouseDelta.y < 0)) {
    // The test above sees the mouseDelta of the frame before, as the new one is worked out only
    // below. Moving the start here and taking the clamped offset as base makes this frame's drag
    // zero without losing the yaw.
    startTouchPos = curTouchPos;
    baseMoveOffset = moveOffset;
  }
  mouseDelta = curTouchPos - prevTouchPos;
  const Vec2 drag = curTouchPos - startTouchPos;
  // Computed from the whole drag rather than added up per frame: with a base of 30 and 0.1 degrees
  // per pixel, 200 pixels from the start give 50.
  moveOffset = Vec2(drag.x * _inwWidthGrad, drag.y * _inwHeightGrad) + baseMoveOffset;
  moveOffset.y = engine::Mathf::Clamp(moveOffset.y, MIN_PITCH_OFFSET, MAX_PITCH_OFFSET);
}

void GameInputController::EnterSniperMode(bool enter) {
  sniperLook_ = enter;
  UpdateSensitivity();
}

void GameInputController::UpdateSensitivity() {
  const Vec2 screen = world().Get<engine::Ui>().screenSize();
  // Guards the divisions below against a screen with no width.
  const float width = screen.x > 0 ? screen.x : 1;
  // The player's look speed factor (the desktop settings), 1 unless set.
  const std::string text = world().Setting("input.mouseSensitivity", "1");
  float factor = 1.0f;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), factor);
  // from_chars also accepts "inf" and "nan", so the finite check is needed, and it must precede
  // the clamp, which would let NaN through. Text after a valid number is ignored.
  if (error != std::errc() || !std::isfinite(factor)) factor = 1.0f;
  // A setting of 12 becomes 5; zero or a negative value becomes 0.1, so the look can neither
  // freeze nor reverse.
  factor = std::clamp(factor, 0.1f, 5.0f);
  // This is the turn for a drag across the full screen width; a factor of 2 doubles it.
  const float degrees = (sniperLook_ ? SNIPER_LOOK_DEGREES : LOOK_DEGREES) * factor;
  // The same degrees per pixel on both axes.
  _inwWidthGrad = degrees / width;
  _inwHeightGrad = degrees / width;
}

// ---- Buttons ----

void GameInputController::ShootBtnDown() {
  // The finger on the fire button steers the view as well, so the player can aim while firing.
  if (const std::optional<ScreenPointer> finger = FingerOn(shootNormalBtn)) {
    StartLookDrag(finger, finger->Position(world().Get<engine::Input>()));
  }
  CharacterMotor* player = OurPlayer();
  if (player && shootBtnMode == core::ShootBtnMode::ShootOnDown) player->StartShoot(0);
}

void GameInputController::ShootBtnUp() {
  // lookFinger_ is set only for finger drags, so releasing the fire key does not end the desktop's
  // mouse look.
  if (lookFinger_) GeneralListenerAreaTouchUp();
  CharacterMotor* player = OurPlayer();
  if (!player) return;
  // In this mode the shot starts on release and StopShooting follows at once, so the order of the
  // two calls matters.
  if (shootBtnMode == core::ShootBtnMode::ShootOnUp) player->StartShoot(0);
  player->StopShooting();
}

void GameInputController::OnJumpBtn() {
  CharacterMotor* player = OurPlayer();
  if (!player) return;
  player->Jump();
  jumpBtnDownTime = world().time().time;
  // Only one hold may run; an earlier one would otherwise start the jetpack on its own.
  if (jumpHold_) StopRoutine(*jumpHold_);
  // A character in the air for longer than AIRBORNE_FOR_JETPACK needs no hold, and the jetpack
  // starts about a frame later.
  jumpHold_ = StartRoutine(JumpHold(player->timeInAir > AIRBORNE_FOR_JETPACK ? 0 : JETPACK_HOLD));
}

// Waits at least one frame, even with a hold of zero. For a press at 10.0 and a hold of 0.3,
// flight starts on the first frame later than 10.3. The player is looked up only after the wait,
// as it may have gone meanwhile.
engine::Routine GameInputController::JumpHold(double holdTime) {
  co_await engine::NextFrame();
  while (world().time().time - jumpBtnDownTime <= holdTime) co_await engine::NextFrame();
  // The routine is about to finish, so the handle is cleared and a later release has nothing to
  // stop but the flight.
  jumpHold_.reset();
  CharacterMotor* player = OurPlayer();
  if (player && player->myJetPack) player->myJetPack->StartFlight();
}

// A release before the hold is over cancels it; a later one ends the flight. It may be called with
// nothing held, as LetGo does on every frame without capture.
void GameInputController::OnJumpBtnUp() {
  if (jumpHold_) StopRoutine(*jumpHold_);
  jumpHold_.reset();
  StopJetpack();
}

void GameInputController::StopJetpack() {
  CharacterMotor* player = OurPlayer();
  if (player && player->myJetPack && player->myJetPack->isRunning) player->myJetPack->StopFlight();
}

void GameInputController::GrenadeThrowBtnClick(int grenadeType) {
  if (CharacterMotor* player = OurPlayer()) player->ThrowGrenade(grenadeType);
}

void GameInputController::ReloadBtnClick() {
  CharacterMotor* player = OurPlayer();
  weapons::PlayerWeaponManager* manager = player ? WeaponsOf(*player) : nullptr;
  if (manager && manager->CurrentWeapon) manager->CurrentWeapon->Reload();
}

void GameInputController::EnterSniperModeBtnClick() {
  if (CameraSwitcher* cameras = CameraSwitcher::instance(world())) cameras->ToggleSniperMode();
}

void GameInputController::OnToggleCamerasBtnTap() {
  if (CameraSwitcher* cameras = CameraSwitcher::instance(world())) cameras->TottleCameras();
}

void GameInputController::ChangeCameraType() {
  if (CameraSwitcher* cameras = CameraSwitcher::instance(world())) cameras->ChangeCameraType();
}

void GameInputController::ShowVehicleButtons(const CharacterMotor& player) {
  const hud::GameWindow* window = hud::GameWindow::instance(world());
  // Requiring that the player is not in a car means the enter and leave buttons are not both
  // offered at once.
  const bool offered = window && window->getInCarBtnShown && !player.isInCar;
  if (enterCarBtn && enterCarBtn->gameObject().activeSelf() != offered)
    enterCarBtn->gameObject().SetActive(offered);
  if (leaveCarBtn && leaveCarBtn->gameObject().activeSelf() != player.isInCar) {
    leaveCarBtn->gameObject().SetActive(player.isInCar);
  }
}

void GameInputController::EnterCarBtnClick() {
  CharacterMotor* player = OurPlayer();
  vehicles::CarOrPlayerSwitcher* switcher = vehicles::CarOrPlayerSwitcher::instance(world());
  // Without a switcher, a player or a car to enter, the press is answered with a message in the
  // log and, when there is a message logger, to the player.
  if (switcher && player && player->myCar) {
    switcher->EnterCar();
    return;
  }
  world().logger().Write(engine::LogLevel::Info, "no vehicle");
  if (auto* line = world().Singleton<core::IGameMessageLogger>()) line->LogMessage("no vehicle");
}

void GameInputController::LeaveCarBtnClick() {
  if (auto* switcher = vehicles::CarOrPlayerSwitcher::instance(world())) switcher->GetOutFromCar();
}

void GameInputController::OnAutoshootToggle(bool toggle) {
  autoshootEnabled = toggle;
  if (data::StorageController* storage = data::StorageController::instance(world())) {
    storage->SetAutoshootEnabled(toggle);
  }
  if (shootNormalBtn) shootNormalBtn->gameObject().SetActive(!toggle);
}

void GameInputController::SetDelta(const Vec2& delta) {
  // Kept even when there is no character to move.
  joystickDelta = delta;
  if (CharacterMotor* player = OurPlayer()) player->moveNormalDir = delta;
}

void GameInputController::ShowSniperModeBtn(bool show) {
  if (sniperModeBtn) sniperModeBtn->gameObject().SetActive(show);
}

void GameInputController::StopAll() {
  OnJumpBtnUp();
  GeneralListenerAreaTouchUp();
  if (myJoystick) myJoystick->StopActions();
}

// ---- The desktop feed ----

void GameInputController::DesktopFeed(CharacterMotor& player) {
  const engine::Input& input = world().Get<engine::Input>();
  // While a text field (the chat) is typed in, the keys are its own.
  if (world().Get<engine::Ui>().focusedField()) {
    // Clearing the flag makes the first frame after typing count as a new capture, which starts a
    // fresh look drag.
    captured_ = false;
    LetGo();
    GeneralListenerAreaTouchUp();
    return;
  }
  // The pause window shows the pause; its own buttons may have closed it.
  hud::GameWindow* window = hud::GameWindow::instance(world());
  // Read before the pause key is handled, so the key toggles the state the window really shows.
  // Without a pause panel, paused_ alone keeps the state.
  if (window && window->PausePanel) paused_ = window->IsPaused();
  if (input.GetKeyDown(keys.pause)) {
    paused_ = !paused_;
  } else if (paused_ && input.GetMouseButtonDown(0) &&
             !world().Get<engine::Ui>().HitTest(input.mousePosition())) {
    paused_ = false;
  }
  if (window) paused_ ? window->OnPause() : window->OnPauseExit();
  if (window && input.GetKeyDown(keys.playersList)) window->TogglePlayersList();
  // Saved before the new value is set, to recognise the first captured frame below.
  const bool wasCaptured = captured_;
  captured_ = !player.isPaused && !paused_ && !PanelWantsPointer();
  if (!captured_) {
    LetGo();
    GeneralListenerAreaTouchUp();
    return;
  }
  // The first captured frame's movement and click were the pointer's, not the player's aim.
  if (!wasCaptured) {
    // Starting at the present mousePointer_ gives a zero drag, so the view stays where the last
    // drag left it.
    StartLookDrag(std::nullopt, mousePointer_);
    return;
  }
  // A running sum of movements, not a place on the screen, so it can grow beyond the screen's
  // edges and turning has no end.
  mousePointer_ += input.mouseDelta();
  if (player.isInCar) {
    // The vehicle's own controls drive; the vehicle key gets off.
    LetGo();
    // The same key enters a vehicle in PlayKeys; the branches exclude each other, so one press
    // cannot do both in a frame.
    if (input.GetKeyDown(keys.vehicle)) LeaveCarBtnClick();
  } else if (player.IsAlive()) {
    PlayKeys(player);
  } else {
    // Only the held controls end here; the look drag goes on, so a dead player can still look
    // around.
    LetGo();
  }
}

bool GameInputController::PanelWantsPointer() const {
  // Checked first because it counts even when there is no game window.
  if (const hud::MyKillerWindow* death = hud::MyKillerWindow::instance(world()); death && death->showing()) {
    return true;
  }
  const hud::GameWindow* window = hud::GameWindow::instance(world());
  if (!window) return false;
  const engine::GameObject* panels[] = {
      window->teamSelectionPanel ? &window->teamSelectionPanel->gameObject() : nullptr,
      window->dmFinalTable,
      window->teamFightFinalTable,
      window->captureFlagFinalTable,
      window->battleRoyalePvPFinalTable,
  };
  for (const engine::GameObject* panel : panels) {
    // A panel whose parent is hidden does not count as shown.
    if (panel && panel->activeInHierarchy()) return true;
  }
  return false;
}

void GameInputController::PlayKeys(CharacterMotor& player) {
  const engine::Input& input = world().Get<engine::Input>();
  const Vec2 axes(input.GetAxis("Horizontal"), input.GetAxis("Vertical"));
  const bool moving = axes.x != 0 || axes.y != 0;
  // While keys are down the axes are sent every frame, then once more as zero when they are let
  // go. After that nothing is sent, so movement set from elsewhere is not overwritten.
  if (moving || keysHoldJoystick_) SetDelta(axes);
  keysHoldJoystick_ = moving;
  if (input.GetKeyDown(keys.jump)) OnJumpBtn();
  if (input.GetKeyUp(keys.jump)) OnJumpBtnUp();
  if (input.GetKeyDown(keys.fire)) {
    fireHeld_ = true;
    ShootBtnDown();
  }
  // The release counts only if its press was seen here. The click that resumes from a pause is
  // not, so letting it go does not fire a weapon that shoots on release.
  if (input.GetKeyUp(keys.fire) && fireHeld_) {
    fireHeld_ = false;
    ShootBtnUp();
  }
  if (input.GetKeyDown(keys.grenade)) GrenadeThrowBtnClick(HAND_GRENADE);
  if (input.GetKeyDown(keys.smokeGrenade)) GrenadeThrowBtnClick(SMOKE_GRENADE);
  if (input.GetKeyDown(keys.molotovGrenade)) GrenadeThrowBtnClick(MOLOTOV_GRENADE);
  if (input.GetKeyDown(keys.reload)) ReloadBtnClick();
  if (input.GetKeyDown(keys.vehicle)) EnterCarBtnClick();
  if (input.GetKeyDown(keys.zoom)) EnterSniperModeBtnClick();
  if (input.GetKeyDown(keys.camera)) ChangeCameraType();
  if (input.GetKeyDown(keys.cameraDistance)) OnToggleCamerasBtnTap();
  UseWeaponKeys(player);
}

void GameInputController::UseWeaponKeys(CharacterMotor& player) {
  weapons::PlayerWeaponManager* manager = WeaponsOf(player);
  if (!manager) return;
  const engine::Input& input = world().Get<engine::Input>();
  for (int place = 0; place < WEAPON_KEYS; ++place) {
    // Key "1" stands for place 0 and key "9" for place 8.
    if (input.GetKeyDown(std::to_string(place + 1))) manager->SelectWeapon(place);
  }
  // The wheel turned towards the player (down) takes the next weapon.
  const float wheel = input.mouseScrollDelta().y;
  // However far the wheel turned in a frame, the choice moves by one weapon.
  if (wheel != 0) manager->SelectNextWeapon(wheel < 0 ? 1 : -1);
}

void GameInputController::LetGo() {
  CharacterMotor* player = OurPlayer();
  if (!player) return;
  if (keysHoldJoystick_) SetDelta(Vec2(0, 0));
  keysHoldJoystick_ = false;
  if (fireHeld_) {
    fireHeld_ = false;
    // Calls StopShooting directly, since ShootBtnUp would fire a shot with a weapon that shoots on
    // release.
    player->StopShooting();
  }
  OnJumpBtnUp();
}

}  // namespace controls
