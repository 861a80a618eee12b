#pragma once

#include "core/Event.h"
#include "core/TeamID.h"
#include "engine/Component.h"

namespace character {
class CharacterMotor;
}

namespace service {
class NetViewComponent;
}

namespace match {

// The captures of each team in the current capture-the-flag period, a scene object with a placed
// NetView. Its owner (the master client) counts the captures its flags report and tells everybody;
// every client keeps the last count it was told and shows it in the game window, its own team first.
// Outside CaptureFlag it removes itself.
//
// Remote call on its view: "SyncCFScore"(int teamAScore, int teamBScore), owner -> All; also sent to
// everybody whenever a character announces itself, so that newcomers see the count.
class CaptureFlagModeManager : public engine::Component {
 public:
  // Shown by the carrier's client (see Flag).
  static constexpr const char* CAPTURE_MESSAGE = "Flag captured! +1 score";

  int teamAScore = 0;
  int teamBScore = 0;

  void Awake() override;
  void Start() override;

  // On the owner: `team` scored with the flag `owner` carried (the message is the carrier's client's).
  void OnFlagCaptured(core::TeamID team, character::CharacterMotor& owner);
  // Both counts and the window's counters to 0, here only (each client's final table does it).
  void ResetScores();

 private:
  void Sync();
  void OnSyncCFScore(int32_t a, int32_t b);

  service::NetViewComponent* view_ = nullptr;
  core::Subscription playerJoined_;
};

}  // namespace match
