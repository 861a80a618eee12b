#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"

namespace character {
class DamageReciver2;
}

namespace match {

// One damage receiver inside a damage zone, and when the zone last hurt it (seconds since the scene
// loaded).
struct TrgTarget {
  engine::Ref<character::DamageReciver2> damageReciver;
  double lastDmgTime = -10;
};

// A trigger volume that hurts what stays in it, in any mode on any map that has one (the lava of a
// lava field, a battle royale's hazards). Each client hurts only the receivers whose NetView it owns,
// so a character is hurt by its owner and the hit spreads as any other does: damageVal at most once
// every damagePeriod seconds, the first hit on the first physics step inside (when damagePeriod is
// under 10 s). Overlapping zones each keep their own timer. It sends nothing itself.
class DamageZome : public engine::Component {
 public:
  float damagePeriod = 1;
  float damageVal = 10;
  std::vector<TrgTarget> targets;

  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
  void OnTriggerStay(engine::Collider& other) override;

 private:
  // The collider's damage receiver when this client owns its view, else null.
  character::DamageReciver2* OwnedReceiver(engine::Collider& other) const;
  void DropGone();
};

}  // namespace match
