/*
 * Colours a base point by comparing its team with the local character's. Start either deactivates
 * the object or launches a routine that polls until the character exists and then reads the tint
 * once, so a later change of team is not picked up here.
 */
#include "match/FlagPoint.h"

#include "character/CharacterMotor.h"
#include "core/GameMode.h"
#include "data/DataModel.h"
#include "engine/GameObject.h"
#include "engine/ShapeRenderer.h"
#include "match/GameController.h"
#include "net/MultiplayerController.h"

namespace match {

engine::Color FlagPoint::TeamTint(engine::World& world, core::TeamID team) {
  const GameController* controller = GameController::instance(world);
  const character::CharacterMotor* our = controller ? controller->OurPlayer.Get() : nullptr;
  const data::DataModel* catalog = data::DataModel::instance(world);
  // Black is also the answer while the controller or the catalogue is missing; once the local
  // player has a team, None gets teamB_Color like any other foreign team.
  if (!our || our->myTeam == core::TeamID::None || !catalog) return engine::Color::Black();
  return team == our->myTeam ? catalog->teamA_Color : catalog->teamB_Color;
}

bool FlagPoint::LocalPlayerKnown(engine::World& world) {
  const GameController* controller = GameController::instance(world);
  return controller && controller->OurPlayer;
}

// A member routine: clang (14, with the sanitizers) cannot assemble this as a static one.
engine::Routine FlagPoint::TintWhenReady() {
  co_await engine::Until([this] { return LocalPlayerKnown(world()); });
  co_await engine::NextFrame();
  if (auto* renderer = GetComponentInChildren<engine::ShapeRenderer>())
    renderer->color = TeamTint(world(), team);
}

void FlagPoint::Start() {
  if (net::MultiplayerController::gameType(world()) != core::GameMode::CaptureFlag) {
    gameObject().SetActive(false);
    return;
  }
  StartRoutine(TintWhenReady());
}

}  // namespace match
