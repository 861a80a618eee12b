#pragma once

#include <string>
#include <vector>

#include "character/IMatch.h"
#include "core/CameraMode.h"
#include "core/Event.h"
#include "core/GameMode.h"
#include "core/TeamID.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/World.h"
#include "engine/math/Color.h"
#include "match/GameConfigData.h"
#include "weapons/IWeaponsMatch.h"

namespace service {
class NetViewComponent;
}

namespace match {

// The team-fight score.
struct TeamsScores {
  int TeamAScore = 0;
  int TeamBScore = 0;
};

// The notification that a match period (or a battle royale) is over.
using MatchTimeEnded = core::Event<>;

// The spine of a match, one per match scene, on the scene object "GameController" beside a placed
// NetView. It runs the match clock from the room's start time "st", creates the local character once
// the player has a team, keeps the characters present, credits kills to the local player, keeps and
// synchronises the team-fight score, ends the periods and leads back to the main menu.
//
// Remote calls on its view (never buffered): "SyncTeamScoreR"(short teamAScore, short teamBscore),
// "BattleRoyaleFinishedR"(string winnerName), "StartBattleRoyaleR"().
//
// The events and the configuration belong to the world, not to one controller: a listener may add
// itself before the match scene is loaded and stays through the next one. The characters and the
// weapons reach the controller through the interfaces it implements.
//
// Battle royale: "StartBattleRoyaleR" drops every client's character once; the master client checks
// the survivors after every death, every departure after the start (the one who leaves counts as
// dead) and when it becomes the master, and names the winner once: in BattleRoyalePvP the last one
// standing, in BattleRoyaleTeams (once dropped) the last team standing, "Team A" or "Team B"; an
// empty name when nobody is left.
//
// World settings: "match.levelDuration", seconds of one period (220 unless set); "match.isMobile".
class GameController : public engine::Component, public character::IMatch, public weapons::IWeaponsMatch {
 public:
  static constexpr int KillScoreReward = 10;
  static constexpr int KillAssistScoreReward = 3;
  static constexpr std::string_view LEVEL_DURATION_SETTING = "match.levelDuration";
  // "1": the on-screen touch controls rather than the keyboard and the mouse.
  static constexpr std::string_view IS_MOBILE_SETTING = "match.isMobile";
  static constexpr std::string_view OUR_PLAYER_OBJECT_NAME = "------OUR_PLAYER------";
  // Seconds from a period's end to the reset of the characters (and, in team fight, of the scores).
  static constexpr double MATCH_FINISHED_DELAY = 0.82;
  // Height above a spawn point from which a battle-royale character drops onto the map.
  static constexpr float BATTLE_ROYALE_DROP_HEIGHT = 40;

  // The controller of the world's match scene, or null.
  static GameController* instance(engine::World& world = engine::World::Current());
  static GameConfigData& gameConfigData(engine::World& world = engine::World::Current());
  // Uniform scale every character applies to itself on creation (1).
  static float& globalScaleKoeff(engine::World& world = engine::World::Current());
  // Touch controls rather than the keyboard and the mouse: the world setting IS_MOBILE_SETTING.
  static bool isMobile(engine::World& world = engine::World::Current());

  // Events of the world's matches.
  // A character announced itself; raised before it is added to Players.
  static core::Event<character::CharacterMotor&>& PlayerJoined(
      engine::World& world = engine::World::Current());
  // A character went away; raised before it is removed from Players.
  static core::Event<character::CharacterMotor&>& PlayerDisconnected(
      engine::World& world = engine::World::Current());
  static core::Event<character::CharacterMotor&>& OurPlayerCreated(
      engine::World& world = engine::World::Current());
  // Any character died.
  static core::Event<character::CharacterMotor&>& PlayerKilled(
      engine::World& world = engine::World::Current());
  static core::Event<>& OurPlayerKilled(engine::World& world = engine::World::Current());
  static core::Event<>& PlayerMakeKill(engine::World& world = engine::World::Current());
  static core::Event<>& PlayerMakeKillAssist(engine::World& world = engine::World::Current());
  // The local player chose to play again after a period ended.
  static core::Event<>& ContinueMatch(engine::World& world = engine::World::Current());
  // A period ended, or the battle royale finished.
  static MatchTimeEnded& MatchFinidhed(engine::World& world = engine::World::Current());
  // The battle royale finished: the winner's name, empty when nobody survived.
  static core::Event<const std::string&>& BattleRoyaleFinished(
      engine::World& world = engine::World::Current());

  // Every character that announced itself in this scene, the local one included, in announcement order.
  std::vector<engine::Ref<character::CharacterMotor>> Players;
  // The local player's character; empty until created.
  engine::Ref<character::CharacterMotor> OurPlayer;
  // Seconds left in the current period (0 while the clock does not run).
  double TimeUntilTheEndOfLevel = 0;
  core::CameraMode cameraMode = core::CameraMode::TPS;
  TeamsScores teamScores;
  // The room's start time is known and the clock runs.
  bool isJoinedRoom = false;
  // Network time at which the room's clock started ("st").
  double gameStartTime = 0;
  int prevMatchIndex = -1;
  int matchIndex = -1;

  GameController();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // The player has a team (the connection layer's JoinToTeam): creates the local character once the
  // network clock reads 1 s.
  void OnCompletlyConnected();
  // Every character announces itself here, on every client, the local one included.
  void OnPlayerConnected(character::CharacterMotor& character) override;
  // A character is being destroyed.
  void OnOtherPlayerDisconnected(character::CharacterMotor& character) override;
  // A character died (on every client): the local player is credited with the kill or an assist.
  void OnPlayerKilled(character::CharacterMotor& character) override;
  // Points just added to a character of `team`; counted in team fight only.
  void AddTeamScore(int score, core::TeamID team) override;
  // Master client only: both team scores to 0, sent to everyone.
  void ResetTeamScore();
  // Sends both team scores to everyone, clamped to the short range.
  void SyncTeamScore();
  // From the final tables: back into the running period.
  void OnClickPlayAgain();
  // Removes the local character everywhere, disconnects and loads "MainMenu", one step per frame.
  void GoToMainMenu();
  // Master client only: every client drops its character onto the map.
  void StartBattleRoyaleGame();

  // Players followed by OurPlayer (so the local character is listed twice once it has announced
  // itself); characters that are gone are left out.
  std::vector<character::CharacterMotor*> AllPlayers() const;
  // The characters of AllPlayers() with a view and an owning player, the first one of each owner only.
  std::vector<character::CharacterMotor*> AllPlayersNotDublicated() const;
  // The characters the battle royale's survivor check counts as standing: those of AllPlayers()
  // alive, each once, `leaving` left out.
  std::vector<character::CharacterMotor*> Survivors(const character::CharacterMotor* leaving = nullptr) const;
  // White in Sandbox; otherwise the own-team colour for the local player's selected team, else the
  // other-team colour.
  engine::Color GetTeamColor(core::TeamID team) const;
  // The local character exists and `team` is its team (never for None).
  bool IsTeamMate(core::TeamID team) const override;

  const std::vector<engine::Ref<character::CharacterMotor>>& Characters() const override { return Players; }
  core::CameraMode CurrentCameraMode() const override { return cameraMode; }
  float GlobalScale() const override;
  // The arena's points: its hidden point, team A's for TeamA and team B's otherwise, and after a death
  // the team's in TeamFight and CaptureFlag, a random one in the other modes.
  engine::Transform* HiddenPoint() const override;
  engine::Transform* TeamRespawnPoint(core::TeamID team) const override;
  engine::Transform* RespawnPoint(core::TeamID team) const override;
  // OurPlayer's weapon manager.
  weapons::PlayerWeaponManager* LocalWeaponManager() const override;

  service::NetViewComponent* netView() const { return view_; }

 private:
  core::GameMode Mode() const;
  bool IsMasterClient() const;
  double NetworkTime() const;
  void RebuildSavedGame();
  void CreateOurPlayer();
  void CheckMatchEndTime();
  void OnLevelTimeFinished();
  // Master client: with one character (one team) left alive, `leaving` counted out, the battle royale
  // is won; with none it is nobody's.
  void CheckBattleRoyaleAlives(const character::CharacterMotor* leaving);
  void OnSyncTeamScore(int16_t teamAScore, int16_t teamBscore);
  void OnStartBattleRoyale();
  void OnBattleRoyaleFinished(const std::string& winnerName);

  engine::Routine StartUp();
  engine::Routine WaitForStartTime();
  engine::Routine CreatePlayerWhenClockRuns();
  engine::Routine MatchFinishedCRT();
  engine::Routine LeaveToMainMenu();

  service::NetViewComponent* view_ = nullptr;
  bool leaving_ = false;
  bool battleRoyaleStarted_ = false, battleRoyaleFinished_ = false;
  core::Subscription masterSwitched_, joinedToTeam_;
};

}  // namespace match
