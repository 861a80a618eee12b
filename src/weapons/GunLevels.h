#pragma once

#include "data/GunInfo.h"

namespace weapons {

// Upgrade levels of a gun record. Upgrades are shown but never applied: every read uses the first
// entry of gunParams, so the current level is always the first.
struct GunLevels {
  static constexpr int CURRENT_LEVEL = 0;

  // The entry every read uses; null for a record without levels (a content error).
  static const data::GunParams* Current(const data::GunInfo& info) {
    return info.gunParams.empty() ? nullptr : &info.gunParams[CURRENT_LEVEL];
  }
  static float Damage(const data::GunInfo& info) { return Current(info) ? Current(info)->damage : 0; }
  static int MaxUpgradeLevel(const data::GunInfo& info) { return static_cast<int>(info.gunParams.size()); }
  static bool IsFullyUpgraded(const data::GunInfo& info) { return info.gunParams.size() == 1; }
};

}  // namespace weapons
