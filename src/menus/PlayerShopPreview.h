#pragma once

#include <string>
#include <string_view>

#include "engine/Component.h"

namespace engine {
class GameObject;
class Transform;
class World;
}  // namespace engine

namespace menus {

class IMenuCharacterLook;

// Marks the menu character: a catalogue character spawned only in this world, stripped of all that
// plays (movement, network, weapons, animation, sound, colliders), so that only its shapes and its
// look are left. Of the weapon models in its hand ("Guns") it shows one.
class PlayerShopPreview : public engine::Component {
 public:
  // The shop id of the character (its catalogue entry's).
  std::string characterId;

  // Builds a template in this world for show only, inactive, with every component gone but the
  // shapes, the look items (ShopItem), the rooster's look component (PlayerClothingManager) and the
  // look itself (IMenuCharacterLook); null when the template cannot be built. The caller places and
  // activates it.
  static engine::GameObject* SpawnForShow(engine::World& world, std::string_view templateName,
                                          engine::Transform* parent);

  // The character's ShopItem of the catalogue is bought.
  bool IsUnlocked() const;
  // The look component of the character, or null.
  IMenuCharacterLook* Look() const;
  // Shows the weapon model of that shop id in the hand and hides the others; an id the character
  // does not carry shows none.
  void ShowWeapon(std::string_view gunId);
  // The shop id of the weapon shown, empty when none is.
  const std::string& shownWeapon() const { return shownWeapon_; }

 private:
  std::string shownWeapon_;
};

}  // namespace menus
