/*
 * Counts flag captures on the view's owner and mirrors the result on every client. A capture
 * raises one count, Sync sends both totals, and OnSyncCFScore stores and shows them. Because
 * totals travel instead of increments, a repeated call does no harm and a newcomer needs just one
 * to catch up.
 */
#include "match/CaptureFlagModeManager.h"

#include <algorithm>
#include <functional>
#include <limits>

#include "character/CharacterMotor.h"
#include "core/GameMode.h"
#include "core/IGameWindow.h"
#include "engine/GameObject.h"
#include "match/GameController.h"
#include "net/MultiplayerController.h"
#include "service/client/NetViewComponent.h"

namespace match {

void CaptureFlagModeManager::Awake() {
  view_ = GetComponent<service::NetViewComponent>();
  if (!view_) {
    world().logger().Write(engine::LogLevel::Error, "CaptureFlagModeManager on \"" + gameObject().name() +
                                                        "\" has no NetView: captures are not shared");
    return;
  }
  view_->On("SyncCFScore", core::RpcFrom::Owner,
            std::function<void(int32_t, int32_t)>([this](int32_t a, int32_t b) { OnSyncCFScore(a, b); }));
}

void CaptureFlagModeManager::Start() {
  if (net::MultiplayerController::gameType(world()) != core::GameMode::CaptureFlag) {
    world().Destroy(gameObject());
    return;
  }
  // Every client subscribes, and ownership is tested when the event fires, so a client that
  // becomes the owner later answers without subscribing again.
  playerJoined_ = GameController::PlayerJoined(world()).Subscribe([this](character::CharacterMotor&) {
    if (view_ && view_->IsOwnedLocally()) Sync();
  });
}

void CaptureFlagModeManager::OnFlagCaptured(core::TeamID team, character::CharacterMotor&) {
  // This check also covers Sync, which uses view_ without testing it.
  if (!view_ || !view_->IsOwnedLocally()) return;
  if (team != core::TeamID::TeamA && team != core::TeamID::TeamB) return;
  int& score = team == core::TeamID::TeamB ? teamBScore : teamAScore;
  // The count stops at the largest int, because going past it would be signed overflow.
  if (score < std::numeric_limits<int>::max()) ++score;
  Sync();
}

void CaptureFlagModeManager::ResetScores() {
  teamAScore = 0;
  teamBScore = 0;
  if (auto* window = world().Singleton<core::IGameWindow>()) window->UpdateCaptuedFlagsCount(0, 0);
}

void CaptureFlagModeManager::Sync() {
  view_->RPC("SyncCFScore", core::RpcTarget::All, static_cast<int32_t>(teamAScore),
             static_cast<int32_t>(teamBScore));
}

void CaptureFlagModeManager::OnSyncCFScore(int32_t a, int32_t b) {
  // Negative totals become 0, and both are stored before the window is looked for, so a client
  // with no character yet still keeps the score.
  teamAScore = std::max(a, 0);
  teamBScore = std::max(b, 0);
  const GameController* controller = GameController::instance(world());
  const character::CharacterMotor* our = controller ? controller->OurPlayer.Get() : nullptr;
  auto* window = world().Singleton<core::IGameWindow>();
  if (!window || !our) return;
  // With A at 2 and B at 5, a TeamB player is shown 5 then 2; a player of any other team value is
  // shown 2 then 5.
  if (our->myTeam == core::TeamID::TeamB) {
    window->UpdateCaptuedFlagsCount(teamBScore, teamAScore);
  } else {
    window->UpdateCaptuedFlagsCount(teamAScore, teamBScore);
  }
}

}  // namespace match
