/*
 * Draws a straight segment by stretching one child box: Awake creates it hidden, Show switches it
 * on or off, and LateUpdate refits it between startPos and endPos while it is shown.
 */
#include "sandbox/InventoryConnectionLine.h"

#include "engine/GameObject.h"
#include "engine/ShapeRenderer.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/math/Quat.h"

namespace sandbox {

void InventoryConnectionLine::Awake() {
  engine::GameObject& line = world().CreateObject("ConnectionLine");
  line.transform().SetParent(&transform(), false);
  auto& shape = line.AddComponent<engine::ShapeRenderer>();
  shape.size = engine::Vec3(THICKNESS, THICKNESS, 1);
  shape.color = engine::Color(0.3f, 0.9f, 1.0f, 1.0f);
  shape.castShadow = false;
  line.SetActive(false);
  line_ = &line.transform();
}

void InventoryConnectionLine::Show(bool show) {
  shown_ = show;
  if (line_) line_->gameObject().SetActive(show);
}

void InventoryConnectionLine::LateUpdate() {
  // Without a start transform the box keeps its last pose.
  if (!shown_ || !line_ || !startPos) return;
  const engine::Vec3 start = startPos->position();
  const engine::Vec3 along = endPos - start;
  // The box is centred on its own origin, so it sits at the midpoint; its unit depth scaled by the
  // distance, say 4, then reaches 2 each way.
  line_->SetPositionAndRotation((start + endPos) * 0.5f, engine::Quat::LookRotation(along));
  line_->SetLocalScale(engine::Vec3(1, 1, along.Magnitude()));
}

}  // namespace sandbox
