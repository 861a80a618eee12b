/*
 * Reads `time` at each enable and asks the world's ObjectPool for a return after that delay.
 */
#include "weapons/RecycleAfteTime.h"

#include "engine/World.h"
#include "engine/templates/ObjectPool.h"

namespace weapons {

void RecycleAfteTime::OnEnable() {
  world().Get<engine::ObjectPool>().Recycle(gameObject(), time);
}

}  // namespace weapons
