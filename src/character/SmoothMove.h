#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

namespace core {
class NetView;
}

namespace character {

// Moves the copy of a networked vehicle that another client drives: the vehicle's stream reader
// hands every received pose to AddStreamPack, and every frame the copy shows the pose of 0.2 s ago
// between the two samples around it (never beyond the newest). The driver's own vehicle is left alone.
class SmoothMove : public engine::Component {
 public:
  struct BufferRecord {
    engine::Vec3 pos;
    engine::Quat rot = engine::Quat::Identity();
    double time = 0;  // network clock, when it was received here
  };

  // Received poses, oldest first, at most four.
  std::vector<BufferRecord> BufferedPositions;
  // The object's network identity, looked up on the first frame; without one the object counts as
  // this client's own.
  core::NetView* netView = nullptr;

  void Start() override;
  void Update() override;

  void AddStreamPack(const engine::Vec3& pos, const engine::Quat& rot);

 private:
  double NetworkTime() const;
};

}  // namespace character
