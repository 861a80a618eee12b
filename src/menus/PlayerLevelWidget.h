#pragma once

#include "core/Event.h"
#include "engine/Component.h"

namespace engine {
class Text;
class Widget;
}  // namespace engine

namespace menus {

// The player's level and a bar of the experience gained in it: the bar slides in from the left by
// its own width, standing at 0 with the level full.
class PlayerLevelWidget : public engine::Component {
 public:
  engine::Text* playerLevelLabel = nullptr;
  engine::Widget* progressLine = nullptr;

  void Start() override;

  void UpdateLevel();

 private:
  core::Subscription expChanged_;
};

}  // namespace menus
