/*
 * Runs the table shown at the end of a period. Show clears the row records, lets the derived table
 * fill itself through Build and passes the resulting reward to Grant, then lifts the lock panel
 * after a delay. AddPlayerRow keeps a record of what each row displays, and those records let
 * Revise correct a row and SortRows reorder a list without building the table again. The records
 * of one list stand in the order of its rows, which TopRowName and SortRows rely on.
 */
#include "hud/BaseFinalTable.h"

#include <algorithm>
#include <cmath>

#include "character/CharacterMotor.h"
#include "data/AdsController.h"
#include "data/LocalStore.h"
#include "data/LocalizatioManager.h"
#include "data/StatisticsManager.h"
#include "data/StorageController.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Text.h"
#include "hud/TeamPlayerRowFinal.h"
#include "match/GameController.h"

namespace hud {

int BaseFinalTable::FragsReward(int frags, int fragsSum, int count) {
  const float share = static_cast<float>(frags) / static_cast<float>(fragsSum == 0 ? 1 : fragsSum);
  // With 1 of 4 frags and a count of 3 the product is 0.25 x 3 x 5 = 3.75, so the reward is 4. No
  // frags at all give 0, raised to 1 below.
  const int reward = static_cast<int>(std::ceil(share * static_cast<float>(count) * 5.0f));
  return std::max(reward, 1);
}

void BaseFinalTable::Awake() {
  if (playAgainButton) playAgainClicked_ = playAgainButton->onClick.Subscribe([this] { OnPlayAgain(); });
  if (menuButton) menuClicked_ = menuButton->onClick.Subscribe([this] { OnLoadMenu(); });
  // This subscription also lives while the table is hidden; Revise ignores what arrives then.
  countersRestarted_ = character::CharacterMotor::CountersRestarted(world()).Subscribe(
      [this](character::CharacterMotor& character,
             const character::CharacterMotor::PeriodCounters& counters) { Revise(character, counters); });
}

void BaseFinalTable::Show() {
  gameObject().SetActive(true);
  if (lockPanel) lockPanel->SetActive(true);
  // Must come before Build, which adds the new records through AddPlayerRow; old ones would
  // otherwise still be found by TopRowName and Revise.
  shownRows_.clear();
  Grant(Build());
  StartRoutine(UnlockLater());
  data::AdsController::ShowAdsOnGameFinished(0, world());
}

void BaseFinalTable::Hide() {
  if (lockPanel) lockPanel->SetActive(false);
  gameObject().SetActive(false);
}

void BaseFinalTable::OnPlayAgain() {
  if (lockPanel) lockPanel->SetActive(false);
  if (match::GameController* controller = match::GameController::instance(world())) {
    controller->OnClickPlayAgain();
  }
}

void BaseFinalTable::OnLoadMenu() {
  if (match::GameController* controller = match::GameController::instance(world())) {
    controller->GoToMainMenu();
  }
}

TeamPlayerRowFinal* BaseFinalTable::AddPlayerRow(engine::ScrollList* list,
                                                 character::CharacterMotor& character) {
  engine::GameObject* row = list ? list->AddRow() : nullptr;
  if (!row) return nullptr;
  TeamPlayerRowFinal& entry = TeamPlayerRowFinal::Attach(*row);
  entry.Set(character);
  entry.Highlight(character.IsMine());
  // The values are copied now, because the character's own counters start again from 0 while the
  // table may still be showing.
  shownRows_.push_back({.character = &character,
                        .list = list,
                        .row = &entry,
                        .name = character.playerInfo.name,
                        .icon = character.playerInfo.playerIcon,
                        .counters = {character.fragsCount, character.playerInfo.killAssistsCount,
                                     character.playerInfo.deathCount, character.playerInfo.score},
                        .self = character.IsMine()});
  return &entry;
}

std::string BaseFinalTable::TopRowName(const engine::ScrollList* list) const {
  for (const ShownRow& shown : shownRows_) {
    if (shown.list == list) return shown.name;
  }
  return {};
}

void BaseFinalTable::Revise(const character::CharacterMotor& character,
                            const character::CharacterMotor::PeriodCounters& counters) {
  if (!gameObject().activeInHierarchy()) return;
  for (ShownRow& shown : shownRows_) {
    // Only the first restart counts: a later one would bring counters of the following period.
    if (shown.character.Get() != &character || shown.revised) continue;
    shown.revised = true;
    shown.counters = counters;
    SortRows(shown.list);
    RowsRevised();
    return;
  }
}

void BaseFinalTable::SortRows(const engine::ScrollList* list) {
  // Points at this list's records inside shownRows_, where other lists' records may stand between
  // them. Only these places are rewritten, so the other lists keep their order.
  std::vector<ShownRow*> onList;
  for (ShownRow& shown : shownRows_) {
    if (shown.list == list) onList.push_back(&shown);
  }
  // The row objects stay where they are on screen and only their contents move, so each place's
  // row is remembered before the records are reordered.
  std::vector<engine::Ref<TeamPlayerRowFinal>> rows;
  for (const ShownRow* shown : onList) rows.push_back(shown->row);
  std::vector<ShownRow> sorted;
  // Sorting works on copies, since writing back through onList overwrites the records being read.
  for (const ShownRow* shown : onList) sorted.push_back(*shown);
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const ShownRow& a, const ShownRow& b) { return a.counters.kills > b.counters.kills; });
  // Kills of 2, 5 and 2 for A, B and C become B, A, C: the first row now shows B, and the first
  // record holds B's values together with that first row.
  for (size_t i = 0; i < onList.size(); ++i) {
    *onList[i] = sorted[i];
    onList[i]->row = rows[i];
    if (!rows[i]) continue;
    rows[i]->Set(sorted[i].name, sorted[i].icon, sorted[i].counters);
    rows[i]->Highlight(sorted[i].self);
  }
}

void BaseFinalTable::Grant(const Reward& reward) {
  if (totalCoinsLabel) totalCoinsLabel->text = std::to_string(reward.coins);
  if (totalExpLabel) totalExpLabel->text = std::to_string(reward.exp);
  const match::GameController* controller = match::GameController::instance(world());
  // The labels above are filled at every showing, but payment needs a local player and a period
  // not yet paid.
  if (!controller || !controller->OurPlayer || RewardPeriod() == rewardedPeriod_) return;
  // Noted only when the reward is really paid, so a showing without a local player leaves the
  // period open for a later one.
  rewardedPeriod_ = RewardPeriod();
  engine::World& w = world();
  data::LocalStore::GiveMoney(reward.coins, w);
  data::StatisticsManager::AddExp(reward.exp, w);
  if (reward.win) {
    if (data::StorageController* profile = data::StorageController::instance(w)) profile->IncreaseWinsCount();
  }
  w.Get<engine::KeyValueStore>().Save();
}

int BaseFinalTable::RewardPeriod() const {
  const match::GameController* controller = match::GameController::instance(world());
  return controller ? controller->prevMatchIndex : -1;
}

engine::Routine BaseFinalTable::UnlockLater() {
  // Show carries on while this waits; the panel is looked up again only after the delay.
  co_await engine::Seconds(unlockDelay);
  if (lockPanel) lockPanel->SetActive(false);
}

bool BaseFinalTable::ShowTeamOutcome(core::TeamID winner, const character::CharacterMotor* our,
                                     engine::GameObject* winLabel, engine::GameObject* defeatLabel) {
  // Without the None test, a player whose team is None would win a period that no team won.
  const bool won = our && winner != core::TeamID::None && our->myTeam == winner;
  if (winLabel) winLabel->SetActive(won);
  if (defeatLabel) defeatLabel->SetActive(!won);
  if (winnerText) {
    winnerText->text = winner == core::TeamID::TeamA   ? data::InterfaceText(world(), "team_a_wins")
                       : winner == core::TeamID::TeamB ? data::InterfaceText(world(), "team_b_wins")
                                                       : "";
  }
  return won;
}

}  // namespace hud
