#pragma once

#include "core/Event.h"
#include "engine/Component.h"

namespace engine {
class Button;
class ScrollList;
}  // namespace engine

namespace hud {

// The players of the match, opened during a match (Tab on the desktop): by frags, most first, with
// frags, deaths and score, the local player's row highlighted. Team fight lists team A under
// myteamListContainer and every other character under enemyListContainer; the other modes list them
// all under totalListContainer. Each list's parent (the list with its headings) is shown only in the
// modes that use it.
class PlayersListWidget : public engine::Component {
 public:
  engine::ScrollList* totalListContainer = nullptr;
  engine::ScrollList* myteamListContainer = nullptr;
  engine::ScrollList* enemyListContainer = nullptr;
  engine::Button* closeButton = nullptr;

  void Awake() override;

  void ShowPlayersList();
  void Close();

 private:
  core::Subscription closeClicked_;
};

}  // namespace hud
