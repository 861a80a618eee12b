/*
 * Makes sure a waking part has a Widget beside it.
 */
#include "engine/ui/UiComponent.h"

#include "engine/GameObject.h"
#include "engine/ui/Widget.h"

namespace engine {

void UiComponent::Awake() {
  if (!GetComponent<Widget>()) gameObject().AddComponent<Widget>();
}

}  // namespace engine
