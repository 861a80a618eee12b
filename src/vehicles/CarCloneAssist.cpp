/*
 * Keeps one running spin angle per wheel model and rebuilds the model's local rotation from that
 * angle and the steering each frame.
 */
#include "vehicles/CarCloneAssist.h"

#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/math/Quat.h"

namespace vehicles {

void CarCloneAssist::Update() {
  const float dt = static_cast<float>(world().time().deltaTime);
  const size_t count = FrontWheelBodyes.size() + BackWheelBodies.size();
  spin_.resize(count, 0);
  for (size_t i = 0; i < count; ++i) {
    const bool front = i < FrontWheelBodyes.size();
    engine::Transform* wheel = front ? FrontWheelBodyes[i] : BackWheelBodies[i - FrontWheelBodyes.size()];
    if (!wheel) continue;
    // Even indices spin backwards and odd ones forwards, counted across both lists. At speed 2 a
    // 0.02 s frame adds 36 degrees.
    spin_[i] += (i % 2 == 0 ? -1.0f : 1.0f) * speed * dt * SPIN_DEGREES;
    const float yaw = front ? steer * STEER_DEGREES : 0;
    wheel->SetLocalRotation(engine::Quat::Euler(spin_[i], yaw, 0));
  }
}

void CarCloneAssist::OnPhysicsSwitched(bool enabled) {
  SetEnabled(!enabled);
}

}  // namespace vehicles
