#pragma once

#include "core/Event.h"
#include "engine/Component.h"

namespace engine {
class GameObject;
}

namespace menus {

// The loading window over the menu while the catalogue prepares itself, on the first opening of the
// menu in a world; later openings (back from a match) go straight to the menu.
class LoadingScene : public engine::Component {
 public:
  engine::GameObject* myWindow = nullptr;
  // The menu's interface, hidden behind the window until the catalogue is ready.
  engine::GameObject* menuSceneCanvas = nullptr;

  void Awake() override;

 private:
  void OnPrefabsLoaded();

  core::Subscription prefabsLoaded_;
};

}  // namespace menus
