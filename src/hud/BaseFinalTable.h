#pragma once

#include <string>
#include <vector>

#include "character/CharacterMotor.h"
#include "core/Event.h"
#include "core/TeamID.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine {
class Button;
class GameObject;
class ScrollList;
class Text;
}  // namespace engine

namespace hud {

class TeamPlayerRowFinal;

// What the final tables of a period share: shown when a period ends and rebuilt from scratch each
// time, they grant the local player's reward in coins and experience once per period (however often
// the table is shown for it), saving the profile at once, and offer to play again or to go back to the
// menu. The lock panel covers the buttons while the table is being prepared. Each showing is a match
// end for the advertising schedule (data::AdsController::ShowAdsOnGameFinished).
//
// While a table shows, a character's row takes the counters its owner had when it started them again
// from 0 (character::CharacterMotor::CountersRestarted, the first restart after the table was built):
// an update the owner sent just before the period's end may reach this client only after the table was
// built, but always before that restart. A list whose order the revised kills change is sorted again
// (equal kills keep their order) and the table names its winner again (RowsRevised); the reward
// granted at the period's end stays as it was.
class BaseFinalTable : public engine::Component {
 public:
  // Seconds the lock panel covers the buttons, unless a table says otherwise.
  static constexpr float UNLOCK_DELAY = 0.1f;

  engine::Text* totalExpLabel = nullptr;
  engine::Text* totalCoinsLabel = nullptr;
  // Names the winner.
  engine::Text* winnerText = nullptr;
  engine::GameObject* lockPanel = nullptr;
  engine::Button* playAgainButton = nullptr;
  engine::Button* menuButton = nullptr;

  // The frags reward: ceiling(frags / fragsSum x count x 5) in single precision, at least 1; a
  // fragsSum of 0 counts as 1.
  static int FragsReward(int frags, int fragsSum, int count);

  void Awake() override;

  // Shows the table and its lock panel, builds it and grants the reward of this period.
  void Show();
  void Hide();
  // The play-again button: back into the running period.
  void OnPlayAgain();
  // The menu button: leaves the match for "MainMenu".
  void OnLoadMenu();

 protected:
  // The reward a table grants; `win` counts a won deathmatch.
  struct Reward {
    int coins = 0;
    int exp = 0;
    bool win = false;
  };
  // Fills the table from the match and says what the local player earned.
  virtual Reward Build() = 0;
  // A team mode's outcome for the local player `our` (none: a defeat): its win or defeat label, and the
  // winning team named on winnerText (nobody when `winner` is None). True when its team won.
  bool ShowTeamOutcome(core::TeamID winner, const character::CharacterMotor* our,
                       engine::GameObject* winLabel, engine::GameObject* defeatLabel);

  // The period the table is shown for, whose reward is granted once: the match controller's last
  // ended period (-1 without a controller).
  virtual int RewardPeriod() const;

  // A row for the character at the end of the list, filled from it (highlighted for the local player)
  // and revised while the table shows; null when the list cannot make one.
  TeamPlayerRowFinal* AddPlayerRow(engine::ScrollList* list, character::CharacterMotor& character);
  // The name on the list's first row; empty when it has none.
  std::string TopRowName(const engine::ScrollList* list) const;
  // After a row was revised and its list sorted again.
  virtual void RowsRevised() {}

  float unlockDelay = UNLOCK_DELAY;

 private:
  // What a row shows, kept apart from the row so that a sorted list can write it to another row.
  struct ShownRow {
    engine::Ref<character::CharacterMotor> character;
    const engine::ScrollList* list = nullptr;
    engine::Ref<TeamPlayerRowFinal> row;
    std::string name, icon;
    character::CharacterMotor::PeriodCounters counters;
    bool self = false;
    bool revised = false;
  };
  void Revise(const character::CharacterMotor& character,
              const character::CharacterMotor::PeriodCounters& counters);
  // Sorts the list's rows by kills again, most first, equal kills in the order they had.
  void SortRows(const engine::ScrollList* list);

  void Grant(const Reward& reward);
  engine::Routine UnlockLater();

  // The match period whose reward was granted (-1: none yet).
  int rewardedPeriod_ = -1;
  std::vector<ShownRow> shownRows_;
  core::Subscription playAgainClicked_, menuClicked_, countersRestarted_;
};

}  // namespace hud
