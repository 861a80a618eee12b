#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/World.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace weapons {

// The in-match weapon picker of the game window: the clip count and icon of the weapon in hand,
// and, once its own button is pressed, a list of the local player's weapons to pick from. In the
// battle royale modes a weapon is listed as available once it is selectable there (the starting gun
// and looted ones); in every other mode once its shop item is bought. Unavailable weapons' buttons
// are hidden.
class WeaponSelectionWidget : public engine::Component {
 public:
  // List buttons are stacked downward this far apart (reference pixels).
  static constexpr float BUTTON_SPACING = 6;

  // The world's widget, or null.
  static WeaponSelectionWidget* instance(engine::World& world = engine::World::Current());

  engine::Text* ammoCountLabel = nullptr;
  engine::Image* weaponIcon = nullptr;
  // The widget's own button, which opens the list.
  engine::Button* myButton = nullptr;
  // The list panel, hidden while closed.
  engine::GameObject* scroll = nullptr;
  // Parent of the list buttons.
  engine::Transform* scollContent = nullptr;
  // Template of one list button: a Button whose Image shows the weapon's icon.
  std::string weaponSelectionButtonPrefab;
  // The list-building routine.
  engine::RoutineId crt;
  std::vector<engine::Ref<engine::GameObject>> btns;

  void Awake() override;
  void OnEnable() override;

  void SetAmmoCount(int count);
  void SetWeaponIcon(const std::string& icon);
  // Opens the list; the widget's own button and icon hide meanwhile.
  void OnClickMe();
  // Closes the list and shows the widget's own button, icon and clip count again.
  void CloseWidget();
  void ShowMyBtn(bool show);
  // Rebuilds the list (a build in progress is dropped).
  void UpdateGunsList();

 private:
  engine::Routine BuildList();
};

}  // namespace weapons
