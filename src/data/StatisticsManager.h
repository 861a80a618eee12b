#pragma once

#include "core/Event.h"
#include "engine/World.h"
#include "engine/WorldSystem.h"

namespace data {

// Experience grants that the level display follows: end-of-match tables, wrecked vehicles and shop
// purchases give experience through AddExp here, which raises ExpChanged.
class StatisticsManager : public engine::WorldService {
 public:
  explicit StatisticsManager(engine::World&) {}

  // Adds n experience points to the profile, then raises ExpChanged.
  static void AddExp(int n, engine::World& world = engine::World::Current());
  static core::Event<>& ExpChanged(engine::World& world = engine::World::Current());

 private:
  core::Event<> expChanged_;
};

}  // namespace data
