#pragma once

#include "engine/Component.h"

namespace data {

// A scene object's part in the device tiers, on its first frame: on a weak device it is destroyed
// when DestroyIfWeakDevice, and otherwise every shape of it and its children neither casts nor
// receives shadows; on a strong device it is destroyed when DestroyIfStrongDevice. With both set
// it goes on every device.
class ContentOptimizer : public engine::Component {
 public:
  bool DestroyIfWeakDevice = false;
  bool DestroyIfStrongDevice = false;

  void Start() override;
};

}  // namespace data
