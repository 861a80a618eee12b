/*
 * Passes the component's own object to the world's ObjectPool, with no delay argument.
 */
#include "weapons/PooledObject.h"

#include "engine/World.h"
#include "engine/templates/ObjectPool.h"

namespace weapons {

void PooledObject::OnRecycle() {
  world().Get<engine::ObjectPool>().Recycle(gameObject());
}

}  // namespace weapons
