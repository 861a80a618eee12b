/*
 * Advances a damped spring by one time step, with the caller's velocity as its only memory between
 * calls.
 */
#include "engine/math/Mathf.h"

#include <algorithm>

namespace engine {

float Mathf::SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
  if (deltaTime <= 0.0f) return current;
  // Keeps omega finite when smoothTime is zero or negative.
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  // A cheap, accurate stand-in for exp(-omega * deltaTime).
  const float x = omega * deltaTime;
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

  const float goal = target;
  const float maxChange = maxSpeed * smoothTime;
  // Caps speed by shortening the gap: maxSpeed 10 and smoothTime 0.5 allow 5 units, and target is
  // pulled in to match while goal keeps the real one.
  const float change = Clamp(current - target, -maxChange, maxChange);
  target = current - change;

  const float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  float output = target + (change + temp) * decay;

  // Never overshoot the goal: land on it and stop.
  if ((goal - current > 0.0f) == (output > goal)) {
    output = goal;
    velocity = 0.0f;
  }
  return output;
}

}  // namespace engine
