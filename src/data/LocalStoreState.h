#pragma once

#include <memory>

#include "core/Event.h"
#include "data/IPurchaseService.h"
#include "engine/Object.h"
#include "engine/WorldSystem.h"

namespace engine {
class World;
}

namespace data {

class LocalStore;

// What the coin wallet keeps for the whole run of a world, whichever LocalStore copies come and go.
class LocalStoreState : public engine::WorldService {
 public:
  explicit LocalStoreState(engine::World&) {}

  engine::Ref<LocalStore> instance;  // the last created wallet component
  bool initialized = false;          // the first-start set-up has run in this world
  core::Event<int> CurrencyBalanceChanged;
  core::Event<> IAPCompleted;
  std::unique_ptr<IPurchaseService> purchases;  // made on first use: the local stand-in
  core::Subscription purchaseCompleted;         // the wallet crediting what purchases deliver
};

}  // namespace data
