/*
 * Fits a scene object to the device tier once, in Start, by destroying it or by switching off its
 * shadows.
 */
#include "data/ContentOptimizer.h"

#include "data/Device.h"
#include "engine/GameObject.h"
#include "engine/ShapeRenderer.h"

namespace data {

void ContentOptimizer::Start() {
  if (!Device::isWeakDevice(world())) {
    if (DestroyIfStrongDevice) world().Destroy(gameObject());
    return;
  }
  if (DestroyIfWeakDevice) {
    world().Destroy(gameObject());
    return;
  }
  // Reached only on a weak device.
  for (engine::ShapeRenderer* shape : gameObject().GetComponentsInChildren<engine::ShapeRenderer>(true)) {
    shape->castShadow = false;
    shape->receiveShadow = false;
  }
}

}  // namespace data
