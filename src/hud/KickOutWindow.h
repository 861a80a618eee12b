#pragma once

#include <cstdint>

#include "core/Event.h"
#include "engine/Component.h"
#include "engine/Routine.h"

namespace engine {
class Button;
class GameObject;
class ScrollList;
}  // namespace engine

namespace service {
class NetViewComponent;
}

namespace hud {

// The master client's kick window, on an always-active object with a placed NetView. The button that
// opens it (in the pause window) is shown on the master client only. The window lists the other
// players' characters; a click on one sends "KickPlayer"(int viewId) to All, so that its owner sees
// kickedMeAlert, and KICK_DELAY seconds later asks the relay to remove that player (the relay carries
// out the master client's requests only). A "KickPlayer" that does not come from the master client is
// ignored, as is one for a character that has already left.
class KickOutWindow : public engine::Component {
 public:
  static constexpr double KICK_DELAY = 1.14;

  // The list window, hidden until opened.
  engine::GameObject* window = nullptr;
  engine::ScrollList* rowsContainer = nullptr;
  engine::GameObject* kickedMeAlert = nullptr;
  engine::Button* openButton = nullptr;
  engine::Button* closeButton = nullptr;

  void Awake() override;
  void Update() override;

  // Opens the window with a row for each character of the match that this client does not own, on
  // the master client only.
  void CreatePlayersList();

 private:
  bool IsMasterClient() const;
  void Kick(int viewId, int32_t actor);
  void OnKickPlayer(int viewId);
  engine::Routine RemoveLater(int32_t actor);

  service::NetViewComponent* view_ = nullptr;
  core::Subscription openClicked_, closeClicked_;
};

}  // namespace hud
