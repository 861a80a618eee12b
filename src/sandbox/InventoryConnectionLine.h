#pragma once

#include "engine/Component.h"
#include "engine/math/Vec3.h"

namespace engine {
class Transform;
}

namespace sandbox {

// The line from a player's weapon to the object the player holds, drawn on every client as a thin box
// stretched between its two ends after every frame update. Hidden unless the player holds something.
class InventoryConnectionLine : public engine::Component {
 public:
  static constexpr float THICKNESS = 0.03f;

  // Where the line starts (the weapon's first bullet pivot), refreshed by the holder's manager.
  engine::Transform* startPos = nullptr;
  engine::Vec3 endPos;

  void Awake() override;
  void LateUpdate() override;

  void Show(bool show);
  bool shown() const { return shown_; }
  void SetEndPos(const engine::Vec3& point) { endPos = point; }

 private:
  engine::Transform* line_ = nullptr;
  bool shown_ = false;
};

}  // namespace sandbox
