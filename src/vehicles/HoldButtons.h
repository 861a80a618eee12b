#pragma once

#include <functional>
#include <vector>

#include "core/Event.h"

namespace engine {
class GameObject;
class Widget;
}  // namespace engine

namespace vehicles {

// The buttons of a vehicle's touch panel: each one held down does something and let go undoes it;
// the panel shows only on touch devices while our player rides that kind of vehicle.
class HoldButtons {
 public:
  void Hold(engine::Widget* button, std::function<void()> down, std::function<void()> up);
  void Tap(engine::Widget* button, std::function<void()> down);
  // Shows or hides the panel; hiding it lets go of every button held.
  void Show(engine::GameObject* panel, bool show);

 private:
  std::vector<core::Subscription> bindings_;
  std::vector<std::function<void()>> ups_;
};

}  // namespace vehicles
