#pragma once

#include <string>

#include "data/WheelType.h"

namespace data {

// A car wheel of the catalogue: its kind and the template a car spawns for it.
struct WheelItem {
  WheelType type = WheelType::Wheel1;
  std::string templateName;
};

}  // namespace data
