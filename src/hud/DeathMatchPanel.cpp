/*
 * Rebuilds a ranked list on three events: a character joining, leaving or changing score. Each
 * handler ends in Sort, the only place that writes rows, so list and rows are refreshed together.
 * Awake subscribes before Start checks the mode, and outside PvP Start deactivates the whole
 * object.
 */
#include "hud/DeathMatchPanel.h"

#include <algorithm>

#include "character/CharacterMotor.h"
#include "core/GameMode.h"
#include "engine/GameObject.h"
#include "engine/ui/ScrollList.h"
#include "hud/TeamPlayerRowFinal.h"
#include "match/GameController.h"
#include "net/MultiplayerController.h"

namespace hud {

void DeathMatchPanel::Awake() {
  joined_ = match::GameController::PlayerJoined(world()).Subscribe(
      [this](character::CharacterMotor& character) { Add(character); });
  left_ = match::GameController::PlayerDisconnected(world()).Subscribe(
      [this](character::CharacterMotor& character) { Remove(character); });
  scoreChanged_ = character::CharacterMotor::ScoreChanged(world()).Subscribe(
      [this](character::CharacterMotor&) { Sort(); });
}

void DeathMatchPanel::Start() {
  if (net::MultiplayerController::gameType(world()) != core::GameMode::PvP) gameObject().SetActive(false);
}

void DeathMatchPanel::Add(character::CharacterMotor& character) {
  // A join announced twice for one character must not give it two rows; the second only sorts
  // again.
  const bool listed =
      std::any_of(list.begin(), list.end(), [&](const auto& item) { return item.Get() == &character; });
  if (!listed) list.emplace_back(&character);
  Sort();
}

void DeathMatchPanel::Remove(character::CharacterMotor& character) {
  auto it =
      std::find_if(list.begin(), list.end(), [&](const auto& item) { return item.Get() == &character; });
  if (it != list.end()) list.erase(it);
  Sort();
}

void DeathMatchPanel::Sort() {
  // Refs whose character is gone must leave first, since the comparison below dereferences each
  // one.
  std::erase_if(list, [](const auto& item) { return !item; });
  std::stable_sort(list.begin(), list.end(),
                   [](const auto& a, const auto& b) { return a->playerInfo.score > b->playerInfo.score; });
  if (!listContainer) return;
  // The rows are written anew, so none keeps an old place or highlight.
  listContainer->Clear();
  for (const auto& item : list) {
    engine::GameObject* row = listContainer->AddRow();
    if (!row) return;
    TeamPlayerRowFinal& entry = TeamPlayerRowFinal::Attach(*row);
    entry.Set(*item);
    entry.Highlight(item->IsMine());
  }
}

}  // namespace hud
