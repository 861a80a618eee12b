#pragma once

#include "engine/Component.h"
#include "engine/math/Vec3.h"

namespace match {

// On the health pickup: it grows from nothing to its template's scale over GROW_TIME when it appears.
class LifeHeart : public engine::Component {
 public:
  static constexpr float GROW_TIME = 2;

  void Start() override;
  void Update() override;

 private:
  engine::Vec3 fullScale_;
  float grown_ = 0;
};

}  // namespace match
