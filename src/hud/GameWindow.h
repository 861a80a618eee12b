#pragma once

#include "core/IGameWindow.h"
#include "engine/Component.h"
#include "engine/World.h"
#include "engine/math/Color.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace hud {

class TeamSelectionPanel;

// The in-match screen of every match scene: it owns the match's panels and offers one small operation
// per change the match asks for; the folders below it reach it as the world's core::IGameWindow. Its panels
// are objects of the scene, set as fields.
//
// The final tables list the players of the match (name, frags, score) in a ScrollList of the table
// called "PlayersList", one row each, the row's first Text holding the line.
class GameWindow : public engine::Component, public core::IGameWindow {
 public:
  static constexpr engine::Color AIM_COLOR{1, 1, 1, 0.9f};
  static constexpr engine::Color AIM_HIGHLIGHT_COLOR{1, 0.2f, 0.2f, 1};
  // The window of the world's match scene, or null.
  static GameWindow* instance(engine::World& world = engine::World::Current());

  engine::GameObject* MainUI = nullptr;
  // Shown while the local character is not yet created.
  engine::GameObject* ConnectionPanel = nullptr;
  engine::GameObject* WaitingOtherPlayersPanel = nullptr;
  TeamSelectionPanel* teamSelectionPanel = nullptr;
  engine::GameObject* dmFinalTable = nullptr;
  engine::GameObject* teamFightFinalTable = nullptr;
  engine::GameObject* captureFlagFinalTable = nullptr;
  engine::GameObject* battleRoyalePvPFinalTable = nullptr;
  // The frag counters: the team scores in team fight, the local player's frags otherwise.
  engine::Text* fragsLabel = nullptr;
  // The clock, "{0:D2}:{1:D2}" minutes and seconds.
  engine::Text* timelLabel = nullptr;
  // The crosshair at the screen's centre, tinted while an enemy is under it.
  engine::Image* AimSprite = nullptr;
  // The sniper zoom's view, shown instead of the crosshair.
  engine::GameObject* sniperAimPanel = nullptr;

  void Awake() override;
  void Update() override;

  void ShowTeamJoiningPanel() override;
  // Shows MainUI and hides the team-joining panel.
  void HideTeamJoiningPanel();
  void ShowMainUI(bool show);
  void HideConnectionPanel() override;
  void HideWaitingOtherPlayersPanel(int) override;
  // Hides MainUI and shows the mode's final table, filled with the players.
  void OnMatchFinished() override;
  // Shows MainUI and hides the final table of PvP, TeamFight or CaptureFlag.
  void OnContinurGame() override;
  void UpdateFragsCount() override;
  void HighlightAim() override;
  void DeHighlightAim() override;
  void OnEnterSniperMode(bool enter) override;

 private:
  void FillFinalTable(engine::GameObject& table);
};

}  // namespace hud
