/*
 * Passes experience to DataModel first and raises the event afterwards, so listeners run after the
 * grant.
 */
#include "data/StatisticsManager.h"

#include "data/DataModel.h"

namespace data {

void StatisticsManager::AddExp(int n, engine::World& world) {
  DataModel::AddExp(n, world);
  ExpChanged(world).Invoke();
}

core::Event<>& StatisticsManager::ExpChanged(engine::World& world) {
  return world.Get<StatisticsManager>().expChanged_;
}

}  // namespace data
