/*
 * Binds press and release callbacks to buttons and, as the panel is hidden, runs the stored
 * releases itself.
 */
#include "vehicles/HoldButtons.h"

#include <utility>

#include "engine/GameObject.h"
#include "engine/ui/Widget.h"

namespace vehicles {

void HoldButtons::Hold(engine::Widget* button, std::function<void()> down, std::function<void()> up) {
  if (!button) return;
  bindings_.push_back(button->onPointerDown.Subscribe(std::move(down)));
  // Subscribed as a copy, since the next line moves the original into ups_.
  bindings_.push_back(button->onPointerUp.Subscribe(up));
  ups_.push_back(std::move(up));
}

void HoldButtons::Tap(engine::Widget* button, std::function<void()> down) {
  if (button) bindings_.push_back(button->onPointerDown.Subscribe(std::move(down)));
}

void HoldButtons::Show(engine::GameObject* panel, bool show) {
  if (!panel || panel->activeSelf() == show) return;
  if (!show) {
    // Runs for buttons not held too, so a release must be harmless when repeated.
    for (const std::function<void()>& up : ups_) up();
  }
  panel->SetActive(show);
}

}  // namespace vehicles
