#pragma once

#include <memory>

#include "core/Event.h"
#include "engine/ui/UiComponent.h"

namespace engine {

// Raises onClick when pressed and released over it while it is visible and interactable.
class Button : public UiComponent {
 public:
  core::Event<> onClick;

  std::unique_ptr<UiComponent> Clone() const override { return std::make_unique<Button>(); }
};

}  // namespace engine
