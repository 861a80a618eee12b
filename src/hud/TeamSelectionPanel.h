#pragma once

#include "core/Event.h"
#include "core/TeamID.h"
#include "engine/Component.h"
#include "engine/Routine.h"

namespace engine {
class Button;
class GameObject;
class ScrollList;
class Text;
}  // namespace engine

namespace hud {

// The team-joining panel of the game window. Shown by the match controller, it picks the local
// player's team by mode: none at once in PvP and BattleRoyalePvP, the team choice in TeamFight and
// BattleRoyaleTeams; in the other modes it acts only while it is visible in the scene. The team
// choice lists the characters of each team, shows a team full at floor(room size x 0.5), offers the
// join buttons below that, and after its countdown joins the smaller team by itself.
class TeamSelectionPanel : public engine::Component {
 public:
  static constexpr float COUNTDOWN = 12;
  static constexpr float LIST_DELAY = 0.9f;
  static constexpr float LOADING_MARKER_AFTER = -0.7f;
  static constexpr float JOIN_AFTER = -1.3f;
  static constexpr double TEAM_CAPACITY_SHARE = 0.5;

  engine::ScrollList* teamAList = nullptr;
  engine::ScrollList* teamBList = nullptr;
  engine::GameObject* teamAFullMarker = nullptr;
  engine::GameObject* teamBFullMarker = nullptr;
  engine::GameObject* loadingMarker = nullptr;
  engine::Button* teamAButton = nullptr;
  engine::Button* teamBButton = nullptr;
  engine::Text* timerText = nullptr;
  // The battle-royale waiting panel, shown first in both battle royales.
  engine::GameObject* battleRoyaleWaitingPanel = nullptr;

  float timeCounter = COUNTDOWN;
  int teamA_count = 0;
  int teamB_count = 0;

  void Awake() override;
  void Update() override;

  // The match controller shows the panel; what happens depends on the mode.
  void Show();
  // Hides the panel, shows the main controls, turns the main camera to perspective and hands the team
  // to the connection layer.
  void JoinTeam(core::TeamID team);

 private:
  engine::Routine ShowTeamChoice();
  // Lists the characters of each team and shows the join buttons and team-full markers by the counts.
  void ListTeams();
  // The room's maximum players (the mode's outside a room).
  int RoomSize() const;
  int TeamCapacity() const;

  bool joined_ = false;
  // The teams have been listed once; a character came or went since the last listing.
  bool listed_ = false;
  bool relist_ = false;
  core::Subscription teamAClicked_, teamBClicked_, playerJoined_, playerLeft_;
};

}  // namespace hud
