#pragma once

#include "core/TeamID.h"
#include "engine/Component.h"
#include "engine/Object.h"

namespace hud {
class TeamSelectionPanel;
}

namespace controls {

// Picks the team on the team-joining panel as a person would: once the panel shows its join buttons
// it thinks for a moment, then clicks the button of the smaller team (either one, by the world's
// random generator, when they are even), through the widgets like a tap. When no button can be
// clicked the panel's countdown chooses. It looks for the panel only while the match has no local
// character yet. It lives beside the BotPlayer.
class BotTeamChooser : public engine::Component {
 public:
  // Seconds between the panel appearing and the click.
  float minThinkTime = 0.5f;
  float maxThinkTime = 2.5f;

  void Update() override;

  // The team it clicked in the current match; None until then.
  core::TeamID chosen() const { return chosen_; }

 private:
  bool Click(hud::TeamSelectionPanel& panel, core::TeamID team);

  engine::Ref<hud::TeamSelectionPanel> panel_;
  double nextLook_ = 0;
  double clickAt_ = 0;
  core::TeamID chosen_ = core::TeamID::None;
};

}  // namespace controls
