/*
 * Opens and fills the list of the match's players. Opening chooses the lists by game mode, empties
 * them, turns the widget on and then adds a row per character in frag order, so each opening
 * starts again from the controller's current characters. Closing just hides the widget; its rows
 * stay until the next opening clears them.
 */
#include "hud/PlayersListWidget.h"

#include "character/CharacterMotor.h"
#include "core/GameMode.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollList.h"
#include "hud/TeamPlayerRowFinal.h"
#include "match/GameController.h"
#include "net/MultiplayerController.h"

namespace hud {

namespace {

// Each list sits in a group with its headings; the group shows in the modes that use the list.
void ShowList(engine::ScrollList* list, bool show) {
  if (!list) return;
  list->Clear();
  // A list without a parent is switched on or off by itself.
  engine::Transform* group = list->transform().parent();
  (group ? group->gameObject() : list->gameObject()).SetActive(show);
}

}  // namespace

void PlayersListWidget::Awake() {
  if (closeButton) closeClicked_ = closeButton->onClick.Subscribe([this] { Close(); });
}

void PlayersListWidget::ShowPlayersList() {
  const bool teams = net::MultiplayerController::gameType(world()) == core::GameMode::TeamFight;
  ShowList(totalListContainer, !teams);
  ShowList(myteamListContainer, teams);
  ShowList(enemyListContainer, teams);
  gameObject().SetActive(true);
  const match::GameController* controller = match::GameController::instance(world());
  // Without a match controller the widget still opens, with its lists empty.
  if (!controller) return;
  for (const character::CharacterMotor* character : ByFrags(controller->AllPlayersNotDublicated())) {
    engine::ScrollList* list = !teams                                     ? totalListContainer
                               : character->myTeam == core::TeamID::TeamA ? myteamListContainer
                                                                          : enemyListContainer;
    engine::GameObject* row = list ? list->AddRow() : nullptr;
    // A character whose list is not set, or whose row could not be made, is left out; the others
    // still get theirs.
    if (!row) continue;
    TeamPlayerRowFinal& entry = TeamPlayerRowFinal::Attach(*row);
    entry.Set(*character);
    entry.Highlight(character->IsMine());
  }
}

void PlayersListWidget::Close() {
  gameObject().SetActive(false);
}

}  // namespace hud
