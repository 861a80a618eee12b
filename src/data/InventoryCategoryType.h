#pragma once

#include <cstdint>

namespace data {

// The kind of a sandbox object category.
enum class InventoryCategoryType : uint8_t {
  Props = 0,
  Vehicles = 1,
  Buildings = 2,
  Pets = 3,
  Memes = 4,
  OtherVehicles = 5,
  Horses = 6,
  Food = 7,
};

}  // namespace data
