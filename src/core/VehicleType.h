/*
 * Names the kinds of vehicle, by which the window picks controls.
 */
#pragma once

#include <cstdint>

namespace core {

enum class VehicleType : uint8_t { Car = 0, Moto = 1, Heli = 2, Plane = 3, Horse = 4 };

}  // namespace core
