#pragma once

#include "engine/Component.h"

namespace data {

// On its first frame, deactivates its object on a weak device; on a strong one the object stays.
class DisableOnWeak : public engine::Component {
 public:
  void Start() override;
};

}  // namespace data
