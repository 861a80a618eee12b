#pragma once

#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"

namespace character {
class CharacterMotor;
}

namespace controls {

class FollowCamera;

// The keyboard and the mouse of the desktop, doing with the local character of the world's match what
// the on-screen controls do: the movement axes, jump (held: the jetpack), fire, reload, the three hand
// grenades, the weapon choice, the vehicle button, pause and the players list. Mouse movement turns the
// follow camera while the mouse is captured.
//
// The mouse is captured while the game is played: the local character is there and not in its pause
// between periods, the player has not paused, and no panel of the game window that wants the pointer
// (team joining, the final tables) is shown. Otherwise it is released and the held controls let go;
// they let go too while the character is dead, the mouse still turning the view. The pause key
// pauses and resumes; a click on the view that no widget takes resumes too. The window reads
// mouseCaptured() every frame. A pause shows the game window's pause window; the game has no vehicles
// yet, so the vehicle key says "no vehicle".
//
// Keys are world settings holding the window's key names; the arrow keys move too, "1".."9" pick the
// weapon at that place and the wheel steps through the weapons:
//   "keys.forward" W, "keys.back" S, "keys.left" A, "keys.right" D, "keys.jump" Space,
//   "keys.fire" Mouse0, "keys.reload" R, "keys.grenade" G, "keys.smokeGrenade" H,
//   "keys.molotovGrenade" J, "keys.vehicle" F, "keys.pause" Escape, "keys.playersList" Tab.
class DesktopControls : public engine::Component {
 public:
  // Seconds the jump key is held before the jetpack starts.
  static constexpr float JETPACK_HOLD = 0.3f;
  // The grenade types thrown by the three grenade keys.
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
  };

  // Read from the world settings on Awake.
  Keys keys;
  // Turned by the mouse; the one on this object when not set.
  FollowCamera* followCamera = nullptr;

  void Awake() override;
  void Update() override;

  bool mouseCaptured() const { return captured_; }
  bool paused() const { return paused_; }

 private:
  // A panel of the game window that wants the pointer is shown.
  bool PanelWantsPointer() const;
  void Play(character::CharacterMotor& player);
  void UpdateJump(character::CharacterMotor& player);
  void UseWeapons(character::CharacterMotor& player);
  // Lets go of everything held: movement, fire, jetpack.
  void LetGo(character::CharacterMotor& player);

  engine::Ref<character::CharacterMotor> player_;
  bool captured_ = false;
  bool paused_ = false;
  // The jump key went down then, and is still held.
  std::optional<double> jumpHeldSince_;
  bool flying_ = false;
};

}  // namespace controls
