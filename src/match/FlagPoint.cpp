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
  if (!our || our->myTeam == core::TeamID::None || !catalog) return engine::Color::Black();
  return team == our->myTeam ? catalog->teamA_Color : catalog->teamB_Color;
}

engine::Routine FlagPoint::TintWhenReady(engine::World& world, engine::ShapeRenderer* renderer,
                                         core::TeamID team) {
  while (!GameController::instance(world) || !GameController::instance(world)->OurPlayer) {
    co_await engine::NextFrame();
  }
  co_await engine::NextFrame();
  if (renderer) renderer->color = TeamTint(world, team);
}

void FlagPoint::Start() {
  if (net::MultiplayerController::gameType(world()) != core::GameMode::CaptureFlag) {
    gameObject().SetActive(false);
    return;
  }
  auto* renderer = GetComponentInChildren<engine::ShapeRenderer>();
  StartRoutine(TintWhenReady(world(), renderer, team));
}

}  // namespace match
