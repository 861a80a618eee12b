#pragma once

#include "engine/Component.h"

namespace engine {
class GameObject;
}

namespace companions {

// Beside a fire-breathing creature's animator: the clip events "StartFire" and "StopFire" show and
// hide its fire effect and start and stop the effect's sound (an AudioSource on the effect object).
class DragonFireAttackEvents : public engine::Component {
 public:
  engine::GameObject* fire = nullptr;

  void Awake() override;

  void StartFire();
  void StopFire();
};

}  // namespace companions
