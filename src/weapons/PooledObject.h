#pragma once

#include "engine/Component.h"

namespace weapons {

// Base of every pooled projectile and effect. The pool manager calls OnSpawn after it took the
// object from its pool and placed it; OnRecycle hands the object back to its pool.
class PooledObject : public engine::Component {
 public:
  virtual void OnSpawn() {}
  virtual void OnRecycle();
};

}  // namespace weapons
