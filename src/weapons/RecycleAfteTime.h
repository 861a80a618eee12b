#pragma once

#include "engine/Component.h"

namespace weapons {

// Sends its pooled object back to its pool `time` seconds after each spawn (bullet holes).
class RecycleAfteTime : public engine::Component {
 public:
  float time = 2;

  void OnEnable() override;
};

}  // namespace weapons
