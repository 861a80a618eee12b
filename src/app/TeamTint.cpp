/*
 * Colours characters by team as they join. The constructor subscribes Apply to the world's join
 * event and keeps the subscription in joined_ for the life of the object.
 */
#include "app/TeamTint.h"

#include "character/CharacterMotor.h"
#include "data/DataModel.h"
#include "engine/GameObject.h"
#include "engine/ShapeRenderer.h"
#include "engine/Transform.h"
#include "match/GameController.h"

namespace app {

namespace {

// A part that is missing or has no shape renderer is passed over, and the alpha it had is kept.
void Paint(character::CharacterMotor& character, std::string_view part, const engine::Color& color) {
  engine::Transform* found = character.transform().Find(part);
  engine::ShapeRenderer* shape = found ? found->gameObject().GetComponent<engine::ShapeRenderer>() : nullptr;
  if (shape) shape->color = engine::Color(color.r, color.g, color.b, shape->color.a);
}

}  // namespace

TeamTint::TeamTint(engine::World& world)
    : joined_(match::GameController::PlayerJoined(world).Subscribe(
          [](character::CharacterMotor& character) { Apply(character); })) {}

void TeamTint::Apply(character::CharacterMotor& character) {
  const data::DataModel* catalog = data::DataModel::instance(character.world());
  if (!catalog || character.myTeam == core::TeamID::None) return;
  const engine::Color team = catalog->TeamColor(character.myTeam);
  Paint(character, "Model/Body", team);
  Paint(character, "Model/Body/Breast", team);
  // A channel of 0.5 becomes 0.35 here; what happens to alpha does not matter, as Paint ignores
  // it.
  const engine::Color wings = team * WING_SHADE;
  Paint(character, "Model/Spine/WingLeft", wings);
  Paint(character, "Model/Spine/WingRight", wings);
}

}  // namespace app
