#pragma once

#include <functional>

#include "core/Event.h"
#include "engine/Component.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace hud {

// One player of the kick window's list: its place in the list and its name; a click on the row's
// Button runs the row's action.
class KickOutListRow : public engine::Component {
 public:
  engine::Text* indexText = nullptr;
  engine::Text* playerNameText = nullptr;

  // A row component on a fresh row of the list, wired to its "Index" and "Name" children and to the
  // row's Button.
  static KickOutListRow& Attach(engine::GameObject& row, int index, const std::string& name,
                                std::function<void()> onClick);

 private:
  core::Subscription clicked_;
};

}  // namespace hud
