#pragma once

#include "core/Event.h"
#include "engine/Component.h"

namespace engine {
class Button;
}

namespace hud {

// The pause window of the game window: it lists the controls and leads back to the game or to the
// menu. The game window's PausePanel; GameWindow::OnPause shows it.
class PauseWindow : public engine::Component {
 public:
  engine::Button* resumeButton = nullptr;
  engine::Button* menuButton = nullptr;

  void Awake() override;

  // The match controller leads back to "MainMenu".
  void OnLoadMenu();
  // Hides the pause window.
  void OnResume();

 private:
  core::Subscription resumeClicked_, menuClicked_;
};

}  // namespace hud
