#pragma once

namespace vehicles {

// How a vehicle camera follows one car or horse.
struct CarCamParams {
  float height = 2;     // above the target
  float diastance = 6;  // behind the target
  float angle = 10;     // the camera's pitch, degrees
  // Extra distance per unit of speed, as a share of diastance per 100 km/h.
  float speedDistanceK = 0.5f;
};

}  // namespace vehicles
