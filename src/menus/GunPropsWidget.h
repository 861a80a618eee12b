#pragma once

#include "engine/Component.h"

namespace data {
struct GunInfo;
}

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace menus {

// The shop's weapon panel: the level, damage per second and accuracy of a weapon's record. Hidden
// until a weapon is shown; its upgrade button takes no clicks (upgrades are not sold).
class GunPropsWidget : public engine::Component {
 public:
  engine::Text* gunTitle = nullptr;
  engine::Text* currentLevel = nullptr;
  engine::Text* damage = nullptr;
  engine::Text* accurancy = nullptr;
  engine::Button* upgButton = nullptr;

  void Start() override;

  void SetGun(const data::GunInfo& record);
  void Show(bool show);
};

}  // namespace menus
