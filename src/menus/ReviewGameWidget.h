#pragma once

#include "core/Event.h"
#include "engine/Component.h"
#include "engine/Routine.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace menus {

// Asks for a rating on every askingLauchPeriod-th entry into the main menu ("MenuLaunchesCount"),
// every time with -1, never with 0, and never again once the player said never ("NeverAskRate").
// Yes shows the store page's address (the desktop opens no store) and closes the prompt; later
// closes it.
class ReviewGameWidget : public engine::Component {
 public:
  int askingLauchPeriod = 5;
  engine::GameObject* window = nullptr;
  engine::Button* yesButton = nullptr;
  engine::Button* laterButton = nullptr;
  engine::Button* neverButton = nullptr;
  // Where the store page's address is shown.
  engine::Text* linkLabel = nullptr;

  void Awake() override;
  void Start() override;

 private:
  engine::Routine AskOnce();
  // The store page of the running platform, empty when it has none.
  std::string StorePage() const;

  core::Subscription yes_, later_, never_;
};

}  // namespace menus
