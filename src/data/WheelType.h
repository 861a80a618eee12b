#pragma once

#include <cstdint>

namespace data {

// The kinds of car wheels; each has its own template.
enum class WheelType : uint8_t {
  Wheel1 = 0,
  Wheel2 = 1,
  Wheel3 = 2,
  Wheel4 = 3,
  Wheel5 = 4,
  Wheel6 = 5,
  WheelStockCar = 6,
  WheelMonster = 7,
  WheelAPC4x4 = 8,
  NotVis = 9,
  BikeW1 = 10,
};

}  // namespace data
