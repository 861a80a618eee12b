#pragma once

#include <string_view>

#include "engine/World.h"

namespace data {

// The platform the game runs on, as the device reports it.
enum class Platform { Desktop, Android, IOS };

// What the device tells about itself. On the desktop the settings "device.platform" ("Android",
// "IOS" or "Desktop") and "device.memoryMB" stand for the phone's answers; unless set, the desktop
// reports itself and this machine's memory.
struct DeviceFacts {
  static constexpr const char* PLATFORM_SETTING = "device.platform";
  static constexpr const char* MEMORY_SETTING = "device.memoryMB";

  Platform platform = Platform::Desktop;
  int systemMemoryMB = 0;

  static DeviceFacts Of(const engine::World& world);
};

// The device class, which lowers the visual cost on weak phones: no shadows, and the scene objects
// marked by ContentOptimizer and DisableOnWeak removed or kept.
class Device {
 public:
  static constexpr int WEAK_MEMORY_MB = 1800;
  // "weak" or "strong" chooses the class on the desktop; anything else leaves it to the rule.
  static constexpr const char* TIER_SETTING = "device.tier";

  // The one rule: an Android device with less than WEAK_MEMORY_MB of memory is weak; every other
  // device is strong.
  static bool IsWeak(const DeviceFacts& facts);
  static bool isWeakDevice(const engine::World& world = engine::World::Current());
};

}  // namespace data
