/*
 * Sets off a mine when a damage receiver enters its trigger, with ownership of the view deciding
 * which client does more than show the blast.
 */
#include "weapons/GroundMine.h"

#include "core/IDamageReciver.h"
#include "core/NetView.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/physics/Collider.h"
#include "service/client/NetworkClient.h"
#include "weapons/IWeaponsMatch.h"
#include "weapons/PlayerWeaponManager.h"

namespace weapons {

void GroundMine::Awake() {
  ArmGrenade::Awake();
  view_ = GetComponent<core::NetView>();
}

void GroundMine::Start() {
  if (!view_ || !view_->IsOwnedLocally()) return;
  const IWeaponsMatch* match = IWeaponsMatch::Of(world());
  const PlayerWeaponManager* ourPlayer = match ? match->LocalWeaponManager() : nullptr;
  // Only the owner's client sets this, the same one that later deals the damage.
  SetParentView(ourPlayer ? ourPlayer->GetComponent<core::NetView>() : nullptr);
}

void GroundMine::OnTriggerEnter(engine::Collider& other) {
  if (exploded_ || !other.gameObject().GetComponent<core::IDamageReciver>()) return;
  // Set on every client, because the mine remains until the networked destroy and another entry
  // must not repeat the blast.
  exploded_ = true;
  ShowBlast(core::BulletType::Grenade);
  if (!view_ || !view_->IsOwnedLocally()) return;
  DamageInRadius();
  world().Get<service::NetworkClient>().Destroy(gameObject());
}

}  // namespace weapons
