/*
 * Turns keyboard and mouse into calls on the local character, once a frame. Update passes a row of
 * gates in order: a character exists, no text field has the focus, the game is not paused, no
 * panel needs the pointer, the pointer was already captured in the last frame, and the character
 * is alive. Past them all, Play reads movement, jump, fire, grenades and weapons. Where a living
 * or dead character is there but may not be played, LetGo ends whatever input was still held.
 */
#include "controls/DesktopControls.h"

#include "character/CharacterMotor.h"
#include "character/JetPack.h"
#include "controls/FollowCamera.h"
#include "core/IGameMessageLogger.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/input/Input.h"
#include "engine/math/Vec2.h"
#include "engine/ui/Ui.h"
#include "hud/GameWindow.h"
#include "hud/TeamSelectionPanel.h"
#include "match/GameController.h"
#include "weapons/BaseWeaponScript.h"
#include "weapons/PlayerWeaponManager.h"

namespace controls {

using character::CharacterMotor;

namespace {

// The key's present value goes in as the fallback, so a missing setting leaves the default
// binding.
void ReadKey(const engine::World& world, std::string_view setting, std::string& key) {
  key = world.Setting(setting, key);
}

}  // namespace

void DesktopControls::Awake() {
  engine::World& w = world();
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
  engine::Input& input = w.Get<engine::Input>();
  // Must follow the reads above, or the axes would get the default letters instead of the
  // configured ones. The arrow keys work whatever the settings say.
  input.SetAxisKeys("Horizontal", {keys.left, "Left"}, {keys.right, "Right"});
  input.SetAxisKeys("Vertical", {keys.back, "Down"}, {keys.forward, "Up"});
  if (!followCamera) followCamera = GetComponent<FollowCamera>();
}

void DesktopControls::Update() {
  const engine::Input& input = world().Get<engine::Input>();
  match::GameController* controller = match::GameController::instance(world());
  CharacterMotor* player = controller ? controller->OurPlayer.Get() : nullptr;
  // Pause and jump state belong to the former character. A jump time carried over could start the
  // new one's jetpack at once if the key were still down.
  if (player_.Get() != player) {
    player_ = player;
    paused_ = false;
    jumpHeldSince_.reset();
    flying_ = false;
  }
  if (!player) {
    captured_ = false;
    return;
  }
  // While a text field (the chat) is typed in, the keys are its own.
  if (world().Get<engine::Ui>().focusedField()) {
    // Clearing this also makes the first frame after typing count as newly captured, so its input
    // is skipped.
    captured_ = false;
    LetGo(*player);
    return;
  }

  // The pause window shows the pause; its own buttons may have closed it.
  hud::GameWindow* window = hud::GameWindow::instance(world());
  // Read before the pause key, so that the key toggles the state the window really shows.
  if (window && window->PausePanel) paused_ = window->IsPaused();
  if (input.GetKeyDown(keys.pause)) {
    paused_ = !paused_;
  } else if (paused_ && input.GetMouseButtonDown(0) &&
             !world().Get<engine::Ui>().HitTest(input.mousePosition())) {
    paused_ = false;
  }
  // Runs every frame and not just on a change, so both calls have to bear repetition.
  if (window) paused_ ? window->OnPause() : window->OnPauseExit();
  if (window && input.GetKeyDown(keys.playersList)) window->TogglePlayersList();
  const bool wasCaptured = captured_;
  captured_ = !player->isPaused && !paused_ && !PanelWantsPointer();
  if (!captured_) {
    LetGo(*player);
    return;
  }
  // The first captured frame's movement and click were the pointer's, not the player's aim.
  if (!wasCaptured) return;
  // Comes before the check for life, so a dead character's player can still look around.
  if (followCamera) followCamera->Turn(input.mouseDelta());
  if (player->IsAlive()) {
    Play(*player);
  } else {
    LetGo(*player);
  }
}

bool DesktopControls::PanelWantsPointer() const {
  const hud::GameWindow* window = hud::GameWindow::instance(world());
  if (!window) return false;
  // Missing panels stay in the list as null and are skipped below.
  const engine::GameObject* panels[] = {
      window->teamSelectionPanel ? &window->teamSelectionPanel->gameObject() : nullptr,
      window->dmFinalTable,
      window->teamFightFinalTable,
      window->captureFlagFinalTable,
      window->battleRoyalePvPFinalTable,
  };
  for (const engine::GameObject* panel : panels) {
    if (panel && panel->activeInHierarchy()) return true;
  }
  return false;
}

void DesktopControls::Play(CharacterMotor& player) {
  const engine::Input& input = world().Get<engine::Input>();
  player.moveNormalDir = engine::Vec2(input.GetAxis("Horizontal"), input.GetAxis("Vertical"));
  UpdateJump(player);
  if (input.GetKeyDown(keys.fire)) player.StartShoot(0);
  if (input.GetKeyUp(keys.fire)) player.StopShooting();
  if (input.GetKeyDown(keys.grenade)) player.ThrowGrenade(HAND_GRENADE);
  if (input.GetKeyDown(keys.smokeGrenade)) player.ThrowGrenade(SMOKE_GRENADE);
  if (input.GetKeyDown(keys.molotovGrenade)) player.ThrowGrenade(MOLOTOV_GRENADE);
  if (input.GetKeyDown(keys.vehicle)) {
    world().logger().Write(engine::LogLevel::Info, "no vehicle");
    if (auto* line = world().Singleton<core::IGameMessageLogger>()) line->LogMessage("no vehicle");
  }
  UseWeapons(player);
}

// A press jumps at once; the same press held for JETPACK_HOLD seconds also starts the jetpack.
// Pressed at 10.0 s, it takes off in the first frame at or after 10.0 + JETPACK_HOLD. The time is
// set only by a fresh press, so after LetGo a key that stayed down does nothing until it is
// pressed again.
void DesktopControls::UpdateJump(CharacterMotor& player) {
  const engine::Input& input = world().Get<engine::Input>();
  const double now = world().time().time;
  if (input.GetKeyDown(keys.jump)) {
    player.Jump();
    jumpHeldSince_ = now;
  }
  if (!jumpHeldSince_) return;
  if (!input.GetKey(keys.jump)) {
    if (flying_ && player.myJetPack) player.myJetPack->StopFlight();
    jumpHeldSince_.reset();
    flying_ = false;
    return;
  }
  if (!flying_ && player.myJetPack && now - *jumpHeldSince_ >= JETPACK_HOLD) {
    flying_ = true;
    player.myJetPack->StartFlight();
  }
}

void DesktopControls::UseWeapons(CharacterMotor& player) {
  weapons::PlayerWeaponManager* manager = player.gameObject().GetComponent<weapons::PlayerWeaponManager>();
  if (!manager) return;
  const engine::Input& input = world().Get<engine::Input>();
  if (input.GetKeyDown(keys.reload) && manager->CurrentWeapon) manager->CurrentWeapon->Reload();
  for (int place = 0; place < WEAPON_KEYS; ++place) {
    // Places count from 0 and keys from 1: key "1" selects place 0.
    if (input.GetKeyDown(std::to_string(place + 1))) manager->SelectWeapon(place);
  }
  // The wheel turned towards the player (down) takes the next weapon.
  const float wheel = input.mouseScrollDelta().y;
  // However far the wheel turned in this frame, it moves one weapon on or back.
  if (wheel != 0) manager->SelectNextWeapon(wheel < 0 ? 1 : -1);
}

// Key releases are read only in Play, so a fire or jump key let go during a pause would go
// unnoticed and the character would keep shooting or flying. It is called every frame while play
// is held up, hence the checks before each stop.
void DesktopControls::LetGo(CharacterMotor& player) {
  player.moveNormalDir = engine::Vec2(0, 0);
  if (player.isNowShooting) player.StopShooting();
  if (flying_ && player.myJetPack) player.myJetPack->StopFlight();
  jumpHeldSince_.reset();
  flying_ = false;
}

}  // namespace controls
