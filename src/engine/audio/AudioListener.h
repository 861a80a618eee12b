#pragma once

#include "engine/Component.h"

namespace engine {

// The ears of the world, usually on the camera: spatial sources fade with their distance from it,
// and every voice is scaled by its volume. The first enabled listener counts; without one, voices
// play at their sources' volumes.
class AudioListener : public Component {
 public:
  float volume = 1.0f;  // in [0, 1]

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
