/*
 * Looks up the view the damage is claimed for and compares its owner with the actor who sent the
 * call now being handled, so it must run inside that call's handler.
 */
#include "companions/AttackerCheck.h"

#include "character/CharacterMotor.h"
#include "core/NetView.h"
#include "engine/World.h"
#include "service/client/NetViewComponent.h"
#include "service/client/NetworkClient.h"

namespace companions {

bool SenderMayDamageFrom(engine::World& world, const core::NetView& target, int fromWhom) {
  const service::NetworkClient* client = world.Find<service::NetworkClient>();
  if (!client || !client->InRoom()) return true;
  const int sender = target.CallInfo().senderActor;
  if (fromWhom == 0) return sender == client->MasterClientActor();
  const service::NetViewComponent* attacker = client->FindView(fromWhom);
  if (!attacker || attacker->OwnerActor() != sender) return false;
  const auto* character = attacker->GetComponent<character::CharacterMotor>();
  // A view without a CharacterMotor passes on ownership alone.
  return !character || character->IsAlive();
}

}  // namespace companions
