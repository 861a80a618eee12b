#pragma once

#include "engine/Component.h"

namespace character {

// Spins its object about the world's up axis through the object's own position. Nothing is sent:
// every client spins its own copy.
class RotateObjectSync : public engine::Component {
 public:
  float speed = 30;  // degrees per second

  void Update() override;
};

}  // namespace character
