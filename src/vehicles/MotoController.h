#pragma once

#include "vehicles/CarController.h"

namespace vehicles {

// A motorbike: a car whose rider can be hit. Its boarding sensor is tagged "MotoSensTrigger".
class MotoController : public CarController {
 public:
  MotoController() { vehicleType = core::VehicleType::Moto; }
};

}  // namespace vehicles
