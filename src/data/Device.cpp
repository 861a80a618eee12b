/*
 * Sorts the device into weak or strong. A tier setting decides at once; otherwise DeviceFacts::Of
 * gathers platform and memory from settings, falling back to the machine's own memory, and IsWeak
 * applies the rule.
 */
#include "data/Device.h"

#include <unistd.h>

#include <charconv>
#include <string>

namespace data {

namespace {

int MachineMemoryMB() {
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGE_SIZE);
  if (pages <= 0 || pageSize <= 0) return 0;
  // Widened before multiplying, since the byte count can exceed a 32-bit long: 2097152 pages of
  // 4096 bytes give 8192 MB.
  return static_cast<int>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
}

}  // namespace

DeviceFacts DeviceFacts::Of(const engine::World& world) {
  DeviceFacts facts;
  const std::string platform = world.Setting(PLATFORM_SETTING);
  if (platform == "Android") facts.platform = Platform::Android;
  if (platform == "IOS") facts.platform = Platform::IOS;
  const std::string memory = world.Setting(MEMORY_SETTING);
  int megabytes = 0;
  const auto [end, failure] = std::from_chars(memory.data(), memory.data() + memory.size(), megabytes);
  // The whole text must be a number: "1500" counts, while "1500MB" falls back to the machine's
  // memory.
  const bool given = !memory.empty() && failure == std::errc() && end == memory.data() + memory.size();
  facts.systemMemoryMB = given ? megabytes : MachineMemoryMB();
  return facts;
}

bool Device::IsWeak(const DeviceFacts& facts) {
  return facts.platform == Platform::Android && facts.systemMemoryMB < WEAK_MEMORY_MB;
}

bool Device::isWeakDevice(const engine::World& world) {
  const std::string tier = world.Setting(TIER_SETTING);
  if (tier == "weak") return true;
  if (tier == "strong") return false;
  return IsWeak(DeviceFacts::Of(world));
}

}  // namespace data
