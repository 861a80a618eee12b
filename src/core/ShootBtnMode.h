#pragma once

#include <cstdint>

namespace core {

// When the fire button fires: on press, or on release (hold-to-throw launchers).
enum class ShootBtnMode : uint8_t {
  ShootOnDown = 0,
  ShootOnUp = 1,
};

}  // namespace core
