/*
 * Hurts the locally owned receivers inside a trigger volume, each on its own timer. Enter and exit
 * keep the target list, and stay walks the whole list whichever collider caused the call. The time
 * kept per target stops several stay calls in one step from hurting a receiver repeatedly.
 */
#include "match/DamageZome.h"

#include <algorithm>

#include "character/DamageReciver2.h"
#include "core/NetView.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/physics/Collider.h"

namespace match {

character::DamageReciver2* DamageZome::OwnedReceiver(engine::Collider& other) const {
  engine::GameObject& object = other.gameObject();
  auto* receiver = object.GetComponent<character::DamageReciver2>();
  const core::NetView* view = object.GetComponent<core::NetView>();
  return receiver && view && view->IsOwnedLocally() ? receiver : nullptr;
}

void DamageZome::DropGone() {
  std::erase_if(targets, [](const TrgTarget& target) { return !target.damageReciver; });
}

void DamageZome::OnTriggerEnter(engine::Collider& other) {
  DropGone();
  character::DamageReciver2* receiver = OwnedReceiver(other);
  if (!receiver) return;
  // One entry per receiver matters: a second entry would carry its own timer and double the
  // damage.
  const bool known = std::any_of(targets.begin(), targets.end(), [&](const TrgTarget& target) {
    return target.damageReciver.Get() == receiver;
  });
  if (!known) targets.push_back({receiver, -10});
}

void DamageZome::OnTriggerExit(engine::Collider& other) {
  DropGone();
  character::DamageReciver2* receiver = OwnedReceiver(other);
  if (!receiver) return;
  std::erase_if(targets, [&](const TrgTarget& target) { return target.damageReciver.Get() == receiver; });
}

void DamageZome::OnTriggerStay(engine::Collider&) {
  const double now = world().time().timeSinceLevelLoad;
  for (TrgTarget& target : targets) {
    character::DamageReciver2* receiver = target.damageReciver.Get();
    // The comparison is strict: with a period of 1, a receiver entering at time 0 has 0 - (-10) =
    // 10 and is hurt at once, then again when more than 1 second has passed.
    if (!receiver || now - target.lastDmgTime <= damagePeriod) continue;
    target.lastDmgTime = now;
    receiver->Damage(damageVal, 0);
  }
}

}  // namespace match
