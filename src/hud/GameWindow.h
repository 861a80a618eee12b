#pragma once

#include <optional>
#include <string>
#include <vector>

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

class PlayersListWidget;
class SurvivalEndWindow;
class TeamSelectionPanel;

// The in-match screen of every match scene: it owns the match's panels and offers one small operation
// per change the match asks for; the folders below it reach it as the world's core::IGameWindow. Its panels
// are objects of the scene, set as fields.
//
// The final tables of deathmatch, team fight and capture the flag are BaseFinalTable components on
// their objects; the battle-royale table lists the players (name, frags, score) in a ScrollList of the
// table called "PlayersList", one row each, the row's first Text holding the line. The pause window,
// the players list and the counters of ammunition and grenades are its panels too.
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
  // The frag counters: the team scores in team fight, the captured flags in capture the flag, the local
  // player's frags otherwise.
  engine::Text* fragsLabel = nullptr;
  // The clock, "{0:D2}:{1:D2}" minutes and seconds.
  engine::Text* timelLabel = nullptr;
  engine::GameObject* PausePanel = nullptr;
  engine::Text* ammoCount = nullptr;
  // Each grenade counter's parent is shown only while its number is not 0.
  engine::Text* grenadesCount = nullptr;
  engine::Text* smokeGrenadesCount = nullptr;
  engine::Text* molotovGrenadesCount = nullptr;
  engine::Image* crosshair = nullptr;
  PlayersListWidget* playersListWidget = nullptr;
  // The flags each team captured in this period (capture the flag).
  int capturedFlagsA = 0;
  int capturedFlagsB = 0;
  // The chat panel and its line slots, each shown with its parent only while it holds a line.
  engine::GameObject* ChatWidget = nullptr;
  std::vector<engine::Text*> chatLines;
  // The crosshair at the screen's centre, tinted while an enemy is under it.
  engine::Image* AimSprite = nullptr;
  // The sniper zoom's view, shown instead of the crosshair.
  engine::GameObject* sniperAimPanel = nullptr;
  // Zombie survival: "Wave N" while a wave is under way, hidden otherwise; and the window at the end
  // of a period.
  engine::Text* waveLabel = nullptr;
  SurvivalEndWindow* survivalEndPanel = nullptr;

  void Awake() override;
  void Start() override;
  void Update() override;

  void ShowTeamJoiningPanel() override;
  // Shows MainUI and hides the team-joining panel.
  void HideTeamJoiningPanel();
  void ShowMainUI(bool show);
  void HideConnectionPanel() override;
  void HideWaitingOtherPlayersPanel(int) override;
  // Hides MainUI, the pause window and the players list, and shows the mode's final table.
  void OnMatchFinished() override;
  // Shows MainUI and hides the final table of PvP, TeamFight or CaptureFlag, or the survival window.
  void OnContinurGame() override;
  void UpdateFragsCount() override;
  // The capture-the-flag counters: score1 flags captured by team A, score2 by team B.
  void UpdateCaptuedFlagsCount(int score1, int score2) override;
  void SetAmmo(int value) override;
  void SetGrenades(int val, int smokes, int molotov) override;
  void ShowCrosshair(bool show) override;

  // The pause window.
  void OnPause();
  void OnPauseExit();
  bool IsPaused() const;
  // Opens the players list, or closes it when it is open.
  void TogglePlayersList();
  void SetChatText(const std::vector<std::string>& lines) override;
  void HighlightAim() override;
  void DeHighlightAim() override;
  void OnEnterSniperMode(bool enter) override;
  // The board button's wish and the riding state; the input controller shows its board and leave
  // buttons and the vehicle's controls by them.
  void ShowGetInCarBtn(bool show) override { getInCarBtnShown = show; }
  void OnEnterVehicleMode(core::VehicleType type) override;
  void OnEnterPlayerMode() override;
  void ShowSurvivalWave(int wave) override;
  void ShowSurvivalEnd(int wave, int zombiesKilled, int bestWave) override;
  bool getInCarBtnShown = false;
  // The kind of vehicle our player rides; empty on foot.
  std::optional<core::VehicleType> vehicleMode;

 private:
  void FillFinalTable(engine::GameObject& table);
};

}  // namespace hud
