#pragma once

#include <string>

#include "core/Event.h"
#include "engine/Component.h"

namespace menus {

// A menu component that reads the remote configuration: it hears every document
// data::NetworkManager::ConfigsLoaded hands over from the time it wakes, and on its first frame takes
// the one handed over before it woke, if it heard none itself (the menu's interface wakes only once the
// catalogue is ready, which a fast answer can beat).
class RemoteConfigListener : public engine::Component {
 public:
  void Awake() override;
  void Start() override;

  virtual void OnConfigsLoaded(const std::string& document) = 0;

 private:
  bool heard_ = false;
  core::Subscription configs_;
};

}  // namespace menus
