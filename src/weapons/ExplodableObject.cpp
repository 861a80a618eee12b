/*
 * Turns damage counted on this client into an explosion the whole room sees. ApplyDamage sends
 * "Explode" when the hit points run out, and ExplodeRPC shows the blast and schedules
 * DestroyByOwner. Without a view the same steps run locally.
 */
#include "weapons/ExplodableObject.h"

#include <functional>

#include "core/NetView.h"
#include "core/RpcTarget.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/templates/Templates.h"
#include "service/client/NetworkClient.h"
#include "weapons/WeaponsPoolManager.h"

namespace weapons {

void ExplodableObject::Awake() {
  view_ = GetComponent<core::NetView>();
  if (view_) view_->On("Explode", core::RpcFrom::Anybody, std::function<void()>([this] { ExplodeRPC(); }));
  // Invoke in ExplodeRPC refers to this method by name, so the two strings must match.
  ExposeMethod("Destroy", [this] { DestroyByOwner(); });
}

void ExplodableObject::ApplyDamage(float damage, int) {
  // With 40 points, hits of 25 and 15 trigger the explosion, and a third hit stops here instead of
  // sending it again.
  if (_hp <= 0) return;
  _hp -= damage;
  if (_hp > 0) return;
  if (view_) {
    view_->RPC("Explode", core::RpcTarget::All);
  } else {
    ExplodeRPC();
  }
}

void ExplodableObject::ApplyHeal(float val) {
  _hp += val;
}

void ExplodableObject::ExplodeRPC() {
  const WeaponsPoolManager* pool = WeaponsPoolManager::instance(world());
  if (pool && !pool->carExplosion.empty()) {
    const engine::Transform& t = transform();
    if (engine::GameObject* blast =
            engine::Templates::Spawn(world(), pool->carExplosion, t.position(), t.rotation())) {
      world().Destroy(*blast, BLAST_SECONDS);
    }
  }
  Invoke("Destroy", DESTROY_DELAY);
}

void ExplodableObject::DestroyByOwner() {
  if (!view_) {
    world().Destroy(gameObject());
    return;
  }
  if (view_->IsOwnedLocally()) world().Get<service::NetworkClient>().Destroy(gameObject());
}

}  // namespace weapons
