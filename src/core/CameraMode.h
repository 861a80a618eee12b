/*
 * CameraMode tells first from third person; CamMode picks the third-person distance preset.
 */
#pragma once

#include <cstdint>

namespace core {

enum class CameraMode : uint8_t { FPS = 0, TPS = 1 };

enum class CamMode : uint8_t { TPSnormal = 0, TPSnear = 1 };

}  // namespace core
