#include "weapons/GroundMine.h"

#include "character/CharacterMotor.h"
#include "character/IDamageReciver.h"
#include "core/NetView.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/physics/Collider.h"
#include "match/GameController.h"
#include "service/client/NetworkClient.h"

namespace weapons {

void GroundMine::Awake() {
  ArmGrenade::Awake();
  view_ = GetComponent<core::NetView>();
}

void GroundMine::Start() {
  if (!view_ || !view_->IsOwnedLocally()) return;
  match::GameController* controller = match::GameController::instance(world());
  character::CharacterMotor* player = controller ? controller->OurPlayer.Get() : nullptr;
  SetParentView(player ? player->netView() : nullptr);
}

void GroundMine::OnTriggerEnter(engine::Collider& other) {
  if (exploded_ || !other.gameObject().GetComponent<character::IDamageReciver>()) return;
  exploded_ = true;
  ShowBlast(core::BulletType::Grenade);
  if (!view_ || !view_->IsOwnedLocally()) return;
  DamageInRadius();
  world().Get<service::NetworkClient>().Destroy(gameObject());
}

}  // namespace weapons
