#pragma once

#include <string>
#include <string_view>

#include "engine/Component.h"

namespace engine {
class Animator;
class GameObject;
class Transform;
class World;
}  // namespace engine

namespace menus {

class IMenuCharacterLook;

// Marks the menu character: a catalogue character spawned only in this world, stripped of all that
// plays (movement, network, weapons, its game animation, sound, colliders), so that only its shapes,
// its look and the pose of its model are left. Of the weapon models in its hand ("Guns") it shows
// one. Its model plays the menu's poses (character::CharacterPose's "MenuIdle" and "MenuShow", from
// the controller MENU_CONTROLLER) at the speed the shop gives it.
class PlayerShopPreview : public engine::Component {
 public:
  static constexpr std::string_view MENU_CONTROLLER = "RoosterMenu";

  // The shop id of the character (its catalogue entry's).
  std::string characterId;

  // Builds a template in this world for show only, inactive, with every component gone but the
  // shapes, the look items (ShopItem), the rooster's look component (PlayerClothingManager), the
  // look itself (IMenuCharacterLook) and a model's pose (CharacterPose) with its animator; null when
  // the template cannot be built. The caller places and activates it.
  static engine::GameObject* SpawnForShow(engine::World& world, std::string_view templateName,
                                          engine::Transform* parent);

  // The character's ShopItem of the catalogue is bought.
  bool IsUnlocked() const;
  // The look component of the character, or null.
  IMenuCharacterLook* Look() const;
  // Shows the weapon model of that shop id in the hand and hides the others; an id the character
  // does not carry shows none.
  void ShowWeapon(std::string_view gunId);
  // The model's animation speed factor: 0 holds the pose still.
  void SetAnimationSpeed(float speed);
  // Plays a menu pose ("MenuIdle", "MenuShow") from its start; nothing without a posed model.
  void PlayMenuPose(std::string_view state);
  // The model's animator, or null.
  engine::Animator* animator() const;
  // The shop id of the weapon shown, empty when none is.
  const std::string& shownWeapon() const { return shownWeapon_; }

 private:
  // Switches the model's animator to the menu's controller, once.
  engine::Animator* MenuAnimator();

  std::string shownWeapon_;
  bool menuController_ = false;
};

}  // namespace menus
