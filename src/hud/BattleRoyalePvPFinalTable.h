#pragma once

#include <string>

#include "core/Event.h"
#include "engine/Component.h"
#include "engine/Routine.h"

namespace engine {
class Text;
}

namespace hud {

// The battle royale's result table: the game window shows it when the battle royale finishes, and it
// names the winner ("Nobody O_o" when nobody survived), then leads back to the
// main menu 2.5 s later. It grants no coins or experience.
class BattleRoyalePvPFinalTable : public engine::Component {
 public:
  static constexpr double MENU_DELAY = 2.5;

  engine::Text* winnerNameText = nullptr;

  void Awake() override;

 private:
  void OnFinished(const std::string& winnerName);
  engine::Routine GoToMenu();

  core::Subscription finished_;
};

}  // namespace hud
