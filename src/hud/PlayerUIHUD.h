#pragma once

#include <string>

#include "core/TeamID.h"
#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class GameObject;
class Image;
class Text;
class Widget;
}  // namespace engine

namespace character {
class CharacterMotor;
}

namespace hud {

// One plate of the HUD: a name with a health line, floating over the character (or, later, the
// vehicle) it belongs to.
class PlayerUIHUD : public engine::Component {
 public:
  // The NetView id of what the plate belongs to.
  int id = 0;
  engine::Text* playerName = nullptr;
  // Filled from the left by the health share; its parent is the line's frame.
  engine::Image* hpLine = nullptr;
  // Empty for vehicle plates.
  engine::Ref<character::CharacterMotor> player;
  // The plate's rectangle, the Widget on this object.
  engine::Widget* plateRect = nullptr;
  // The object the plate floats over: the character's or vehicle's hudPivot.
  engine::Ref<engine::GameObject> target;

  void Awake() override;

  void SetTeam(core::TeamID team);
  void SetPlayerName(std::string name);
  // k: the share of health left, in [0, 1].
  void UpdateHP_K(float k);
  void ShowHPLine(bool show);
};

}  // namespace hud
